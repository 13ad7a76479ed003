/*
 * Answers a screen reader's WM_GETOBJECT with a COM object that stands for one control.
 * AnswerGetObject filters the object id, and Answer wraps the system's standard object in an
 * AccessibleElement and turns that into the LRESULT the reader expects. The reader's later calls
 * reach the element directly: name, role, state and description are fetched by sending
 * kDescribeElement to the control, while place, parent, navigation and the like are forwarded to
 * the standard object. Reference counting alone decides how long the element lives, so it can
 * outlast its window, and those calls test the window first.
 */
#include "accessibleelement.h"

#include "apartment.h"
#include "systemfunction.h"
#include "wintext.h"

// The interfaces' ids by __uuidof: oleacc's import library also names IID_IAccessible,
// as an import that a static link would read instead of the id.
#include <oleacc.h>

#include <atomic>

namespace kestrelon::win32 {

namespace {

// oleacc and oleaut32 are loaded when a screen reader first asks (apartment.h).
using CreateStandardFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using AllocStringFunction = BSTR(WINAPI*)(const OLECHAR*);

// Null when oleaut32 has no such function or memory runs out; the callers turn both into
// E_OUTOFMEMORY. The string handed out is the COM client's to free.
BSTR AllocString(const std::wstring& text)
{
    // Static, so the lookup runs on the first call only and its result, even a null one, is kept.
    static const auto alloc = SystemFunction<AllocStringFunction>(L"oleaut32.dll", "SysAllocString");
    return alloc ? alloc(text.c_str()) : nullptr;
}

// A control's accessible object: what the window says of the control, and the
// system's standard object for everything else. It asks the control anew on every
// call, so it never tells a name that has changed since, and it answers
// RPC_E_DISCONNECTED once the control is gone.
class AccessibleElement final : public IAccessible {
public:
    // Takes over the caller's reference to standard without an AddRef; the destructor gives it
    // back. standard may be null.
    AccessibleElement(HWND control, LONG object, IAccessible* standard)
        : m_control(control), m_object(object), m_standard(standard)
    {
    }
    AccessibleElement(const AccessibleElement&) = delete;
    AccessibleElement& operator=(const AccessibleElement&) = delete;

    // One pointer serves all three ids, because IAccessible derives from IDispatch and that from
    // IUnknown. Asking for IUnknown therefore gives the same address each time, which COM uses to
    // compare objects.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local, since m_references may not be read once delete has run.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // Clients call the interface itself; no type information is offered for late
    // binding.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        Description description;
        if (const HRESULT result = describe(child, description); FAILED(result))
            return result;
        // A control without a name is no error: S_FALSE with a null string tells the client that
        // there is none.
        if (description.name.empty())
            return S_FALSE;
        *name = AllocString(toWide(description.name));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        // Role and state differ only in the field they read, so each passes a pointer to that
        // member and describeAs does the rest.
        return describeAs(child, role, &Description::role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return describeAs(child, state, &Description::state);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        // The pattern of the forwarded calls: the standard object answers as long as there is one
        // and the window lives, otherwise the client hears that the object is disconnected.
        return standard() ? m_standard->get_accParent(parent) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;  // the elements are leaves
        return standard() ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override
    {
        if (!child)
            return E_POINTER;
        *child = nullptr;
        // An element without children has no valid child id to look up.
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return standard() ? m_standard->get_accValue(child, value) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (!description)
            return E_POINTER;
        *description = nullptr;
        Description described;
        // The control is asked first, even when the standard object ends up answering, so a wrong
        // child id or a vanished window is reported before the fallback is tried.
        if (const HRESULT result = describe(child, described); FAILED(result))
            return result;
        if (described.description.empty())
            return standard() ? m_standard->get_accDescription(child, description) : RPC_E_DISCONNECTED;
        *description = AllocString(toWide(described.description));
        return *description ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return standard() ? m_standard->get_accHelp(child, help) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return standard() ? m_standard->get_accHelpTopic(file, child, topic) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard() ? m_standard->get_accKeyboardShortcut(child, shortcut) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        return standard() ? m_standard->get_accFocus(focus) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        return standard() ? m_standard->get_accSelection(selection) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return standard() ? m_standard->get_accDefaultAction(child, action) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return standard() ? m_standard->accSelect(flags, child) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return standard() ? m_standard->accLocation(left, top, width, height, child) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return standard() ? m_standard->accNavigate(direction, start, end) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override
    {
        return standard() ? m_standard->accHitTest(left, top, child) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return standard() ? m_standard->accDoDefaultAction(child) : RPC_E_DISCONNECTED;
    }
    // Clients can read the name and value but not set them.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that Release is the one way to destroy an element and none can be made on the
    // stack.
    ~AccessibleElement()
    {
        if (m_standard)
            m_standard->Release();
    }

    // Tested on every forwarded call rather than once, because a client may hold the element long
    // after its window is destroyed.
    bool standard() const { return m_standard && IsWindow(m_control); }

    HRESULT describe(const VARIANT& child, Description& description) const
    {
        // The element is a leaf, so CHILDID_SELF is the one child id it knows; others are refused
        // before the control is asked.
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
            return E_INVALIDARG;
        // SendMessageW returns only after the control has handled the message, so a pointer to the
        // caller's local Description stays valid throughout. A control that answers 0 is treated
        // like one that is gone.
        if (!IsWindow(m_control)
            || !SendMessageW(m_control, kDescribeElement, reinterpret_cast<WPARAM>(&description), m_object))
            return RPC_E_DISCONNECTED;
        return S_OK;
    }

    // A number of the description (its role, its state) as a VARIANT.
    HRESULT describeAs(const VARIANT& child, VARIANT* out, long Description::*field) const
    {
        // out is emptied before the control is asked, so a failed call leaves VT_EMPTY and not an
        // old value that the client might read.
        if (!out)
            return E_POINTER;
        *out = VARIANT{};  // VT_EMPTY, as VariantInit leaves it
        Description description;
        if (const HRESULT result = describe(child, description); FAILED(result))
            return result;
        out->vt = VT_I4;
        // field picks the number: with &Description::state this reads description.state.
        out->lVal = description.*field;
        return S_OK;
    }

    // Starts at 1 for the creator, which Answer releases once the system holds its own reference.
    std::atomic<ULONG> m_references{1};
    HWND m_control;
    // Sent as lParam of kDescribeElement, so that a window with several objects knows which one is
    // meant.
    LONG m_object;            // OBJID_CLIENT, or the window's own id
    IAccessible* m_standard;  // owned; null when the system has none
};

}  // namespace

namespace {

// Makes a new element for each request. 0 means that no object could be given.
LRESULT Answer(HWND control, WPARAM wParam, LONG object)
{
    static const auto createStandard = SystemFunction<CreateStandardFunction>(L"oleacc.dll",
                                                                              "CreateStdAccessibleObject");
    static const auto lresultFromObject = SystemFunction<LresultFunction>(L"oleacc.dll", "LresultFromObject");
    // The apartment is joined before any COM object is made.
    if (!JoinApartment() || !createStandard || !lresultFromObject)
        return 0;
    // The standard object is made for the client area even when object is the window's own id;
    // that id goes to the element alone.
    IAccessible* standard = nullptr;
    // Without a standard object the element is still useful: name, role and state come from the
    // control, and only the forwarded calls answer RPC_E_DISCONNECTED.
    if (FAILED(createStandard(control, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        standard = nullptr;
    auto* element = new AccessibleElement(control, object, standard);
    const LRESULT result = lresultFromObject(__uuidof(IAccessible), wParam, element);
    // If LresultFromObject failed and kept no reference, this release takes the count from 1 to 0
    // and deletes the element together with its standard object.
    element->Release();  // LresultFromObject holds its own reference
    // A failure (COM not initialized on this thread) is an HRESULT below zero.
    return result < 0 ? 0 : result;
}

}  // namespace

LRESULT AnswerGetObject(HWND control, WPARAM wParam, LPARAM objectId)
{
    // Only the low 32 bits count. In a 64-bit process the id may arrive without its sign:
    // 0xFFFFFFFC as an LPARAM is 4294967292, but as a LONG it is -4, which is OBJID_CLIENT.
    if (static_cast<LONG>(objectId) != OBJID_CLIENT)
        return 0;
    return Answer(control, wParam, OBJID_CLIENT);
}

LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM objectId, LONG own)
{
    // An own of 0 has to be refused, since it would match OBJID_WINDOW, which is 0.
    if (own <= 0 || static_cast<LONG>(objectId) != own)
        return 0;
    return Answer(window, wParam, own);
}

}  // namespace kestrelon::win32
