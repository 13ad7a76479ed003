/*
 * Runs a modal dialog, built in memory, over a TableMaker that belongs to the caller.
 * ShowTableMaker lays out the template and hands the address of a Dialog on its stack to the
 * system, which passes it back to proc with WM_INITDIALOG. From then on each WM_COMMAND goes to
 * command(), which writes the edited value into the maker and redraws from it: display() where
 * other fields may depend on the choice, showSamples() where only the samples and the Save button
 * do. The maker holds the state; the controls only mirror it.
 */
#include "tablemakerdialog.h"

#include "dialogtemplate.h"
#include "utf8.h"
#include "wintext.h"

#include <string>
#include <vector>

namespace kestrelon::win32 {

namespace {

// The classes of a dialog template's items.
constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;
constexpr WORD kListBox = 0x0083;
constexpr WORD kComboBox = 0x0085;

// Lives exactly as long as the modal call in ShowTableMaker, so the pointer kept in the window
// stays valid for each message that finds it.
class Dialog {
public:
    explicit Dialog(TableMaker& maker) : m_maker(maker) {}

    static INT_PTR CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            // lParam is the address ShowTableMaker gave. It is stored before start(), because
            // filling the controls sends WM_COMMAND back through this procedure.
            SetWindowLongPtrW(window, DWLP_USER, lParam);
            auto* self = reinterpret_cast<Dialog*>(lParam);
            // item() looks controls up through m_window, so this has to be set before start().
            self->m_window = window;
            self->start();
            return FALSE;  // the focus is set: on the title
        }
        auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
        // Messages can arrive before WM_INITDIALOG, while the window and its controls are being
        // created; the stored pointer is still null then.
        if (!self || message != WM_COMMAND)
            return FALSE;
        // An exception must not unwind through the system code that called this procedure.
        try {
            self->command(LOWORD(wParam), HIWORD(wParam));
        } catch (...) {
            // The last samples stay; the dialog goes on.
        }
        return TRUE;
    }

private:
    HWND item(int id) const { return GetDlgItem(m_window, id); }

    // An edit control breaks lines at CR LF, not at LF alone. The break goes between lines only:
    // a, b, c become "a\r\nb\r\nc", with no empty line at the end.
    static std::wstring Lines(const std::vector<Text>& lines)
    {
        std::wstring text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                text += L"\r\n";
            text += toWide(lines[i]);
        }
        return text;
    }

    Text textOf(int id) const
    {
        HWND control = item(id);
        // One character more than the length, for the NUL that GetWindowTextW writes. The reported
        // length may be larger than the text, so the count actually copied decides what is
        // returned.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
        const int length = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
        return toText(std::wstring_view(text.data(), static_cast<std::size_t>(std::max(length, 0))));
    }

    // Neither combo boxes nor their fill sort the entries, so an entry's index in the box is its
    // index in items; command() relies on this when it passes a selection to the maker.
    void setItems(int id, const std::vector<Text>& items, std::size_t current)
    {
        HWND box = item(id);
        SendMessageW(box, CB_RESETCONTENT, 0, 0);
        for (const Text& entry : items)
            SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(entry).c_str()));
        SendMessageW(box, CB_SETCURSEL, current, 0);
    }

    // The table is filled here once, as display() never touches it. The focus is set last, when
    // the title already has its text.
    void start()
    {
        SetWindowTextW(m_window, toWide(Tr(TableMaker::kCaption)).c_str());
        SetWindowTextW(item(kMakerTable), Lines(m_maker.tableLines()).c_str());
        display();
        SetFocus(item(kMakerTitle));
    }

    // Refills every control that shows a choice from the maker, then the samples.
    void display()
    {
        // Setting the text of an edit field sends EN_CHANGE at once, inside the call. While this
        // is set, command() ignores such echoes, which would otherwise write to the maker halfway
        // through the refill.
        m_displaying = true;
        const table::QuizPlan& plan = m_maker.plan();
        const Text title = FromUtf8(plan.title);
        // Setting a text moves the caret to the start, so an unchanged title is left alone.
        if (textOf(kMakerTitle) != title)
            SetWindowTextW(item(kMakerTitle), toWide(title).c_str());
        const std::vector<Text> columns = m_maker.columnNames();
        setItems(kMakerSubject, columns, plan.subjectColumn);
        CheckDlgButton(m_window, kMakerFirstRow, plan.firstRowNames ? BST_CHECKED : BST_UNCHECKED);
        HWND list = item(kMakerCategories);
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(columns[c]).c_str()));
            // Here wParam is the state and lParam the index, the reverse of what LB_GETSEL might
            // suggest.
            SendMessageW(list, LB_SETSEL, m_maker.isCategory(c), static_cast<LPARAM>(c));
        }
        setItems(kMakerEdited, m_maker.categoryNames(), m_maker.editedCategory());
        SetWindowTextW(item(kMakerQuestion), toWide(m_maker.question()).c_str());
        SetWindowTextW(item(kMakerExplanation), toWide(m_maker.explanation()).c_str());
        CheckDlgButton(m_window, kMakerNone, plan.noneOfTheAbove ? BST_CHECKED : BST_UNCHECKED);
        setItems(kMakerDefault, m_maker.defaultChoices(), m_maker.defaultIndex());
        SetDlgItemInt(m_window, kMakerPass, static_cast<UINT>(plan.passLength), FALSE);
        m_displaying = false;
        showSamples();
    }

    void showSamples()
    {
        SetWindowTextW(item(kMakerSamples), Lines(m_maker.sampleLines()).c_str());
        // Asked after every edit, so Save follows the maker's state as the user types.
        EnableWindow(item(IDOK), m_maker.canSave());
    }

    void command(int id, int code)
    {
        if (id == IDOK && code == BN_CLICKED) {
            if (m_maker.canSave())
                EndDialog(m_window, 1);
            return;
        }
        // Escape and the close box arrive as IDCANCEL too, so the notification code is not looked
        // at.
        if (id == IDCANCEL) {
            EndDialog(m_window, 0);
            return;
        }
        if (m_displaying)
            return;
        // With nothing selected CB_GETCURSEL gives CB_ERR, which is -1; that counts as the first
        // entry.
        const auto selected = [&](int box) {
            const LRESULT index = SendMessageW(item(box), CB_GETCURSEL, 0, 0);
            return index < 0 ? std::size_t{0} : static_cast<std::size_t>(index);
        };
        switch (id) {
        case kMakerTitle:
            if (code == EN_CHANGE) {
                // Only the samples are redrawn after typing: display() would set the question and
                // explanation again and lose the caret there.
                m_maker.setTitle(textOf(kMakerTitle));
                showSamples();
            }
            break;
        case kMakerSubject:
            if (code == CBN_SELCHANGE) {
                m_maker.setSubjectColumn(selected(kMakerSubject));
                display();
            }
            break;
        case kMakerFirstRow:
            if (code == BN_CLICKED) {
                m_maker.setFirstRowNames(IsDlgButtonChecked(m_window, kMakerFirstRow) == BST_CHECKED);
                display();
            }
            break;
        case kMakerCategories:
            if (code == LBN_SELCHANGE) {
                HWND list = item(kMakerCategories);
                const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
                // A multiple-selection list does not say which item changed, so the state of every
                // row is passed on. All rows are read before display() empties the list.
                for (LRESULT c = 0; c < count; ++c)
                    m_maker.setCategory(static_cast<std::size_t>(c), SendMessageW(list, LB_GETSEL, c, 0) > 0);
                // display() refills the list, which scrolls it to the top; the position is saved
                // and put back so that the row just clicked stays in view.
                const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
                display();
                SendMessageW(list, LB_SETTOPINDEX, top, 0);
            }
            break;
        case kMakerEdited:
            if (code == CBN_SELCHANGE) {
                m_maker.setEditedCategory(selected(kMakerEdited));
                display();
            }
            break;
        case kMakerQuestion:
            if (code == EN_CHANGE) {
                m_maker.setQuestion(textOf(kMakerQuestion));
                showSamples();
            }
            break;
        case kMakerExplanation:
            if (code == EN_CHANGE) {
                m_maker.setExplanation(textOf(kMakerExplanation));
                showSamples();
            }
            break;
        case kMakerNone:
            if (code == BN_CLICKED) {
                m_maker.setNoneOfTheAbove(IsDlgButtonChecked(m_window, kMakerNone) == BST_CHECKED);
                showSamples();
            }
            break;
        case kMakerDefault:
            if (code == CBN_SELCHANGE) {
                m_maker.setDefaultCategory(selected(kMakerDefault));
                showSamples();
            }
            break;
        case kMakerPass:
            if (code == EN_CHANGE) {
                BOOL ok = FALSE;
                const UINT value = GetDlgItemInt(m_window, kMakerPass, &ok, FALSE);
                // An empty field, or a number too large for UINT, is no number: the maker keeps
                // its last value while the user goes on typing. A larger value than the limit is
                // cut, 40000 to 32767.
                if (ok) {
                    m_maker.setPassLength(static_cast<int>(std::min<UINT>(value, 32767)));
                    showSamples();
                }
            }
            break;
        default:
            break;
        }
    }

    // Edits go into it at once, so those made before Cancel remain in it.
    TableMaker& m_maker;
    HWND m_window = nullptr;
    bool m_displaying = false;
};

}  // namespace

bool ShowTableMaker(TableMaker& maker, HWND owner)
{
    // Sizes in dialog units; each label stands just before what it names, which
    // takes its access key from it.
    constexpr short kWidth = 500;
    constexpr short kHeight = 334;
    constexpr short kMargin = 7;
    constexpr short kLabel = 96;
    constexpr short kField = 150;
    constexpr short kRow = 16;
    const short fieldX = kMargin + kLabel;
    DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, Tr(TableMaker::kCaption));
    dialog.size(kWidth, kHeight);
    const auto text = [](std::u16string_view t) { return Tr(t); };
    dialog.item(kStatic, SS_LEFT, 0, kMargin, kMargin, 200, 8, kMakerTableLabel, text(TableMaker::kTableLabel));
    dialog.item(kEdit,
                ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP
                    | WS_BORDER,
                0, kMargin, kMargin + 10, kWidth - 2 * kMargin, 88, kMakerTable, {});
    // The left column starts at 7 + 104 = 111, below the table, which ends at 17 + 88 = 105.
    short y = kMargin + 104;
    // Takes y by reference, so each call uses the row reached so far. The label sits 2 units
    // lower, in line with the text inside the field. For a combo box, height includes the dropped
    // list: 120 does not push the next row down.
    const auto labelled = [&](int labelId, std::u16string_view label, WORD windowClass, DWORD style, int id,
                              short height) {
        dialog.item(kStatic, SS_LEFT, 0, kMargin, static_cast<short>(y + 2), kLabel - 4, 8, labelId, text(label));
        dialog.item(windowClass, style | WS_TABSTOP, 0, fieldX, y, kField, height, id, {});
    };
    labelled(kMakerTitleLabel, TableMaker::kTitleLabel, kEdit, ES_AUTOHSCROLL | WS_BORDER, kMakerTitle, 12);
    y += kRow;
    labelled(kMakerSubjectLabel, TableMaker::kSubjectLabel, kComboBox, CBS_DROPDOWNLIST | WS_VSCROLL, kMakerSubject,
             120);
    y += kRow;
    dialog.item(kButton, BS_AUTOCHECKBOX | WS_TABSTOP, 0, fieldX, y, kField, 12, kMakerFirstRow,
                text(TableMaker::kFirstRowLabel));
    y += kRow - 2;
    dialog.item(kStatic, SS_LEFT, 0, kMargin, static_cast<short>(y + 2), kLabel - 4, 18, kMakerCategoriesLabel,
                text(TableMaker::kCategoriesLabel));
    // Without LBS_SORT, so that item c stays column c.
    dialog.item(kListBox, LBS_MULTIPLESEL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 0, fieldX, y, kField, 58,
                kMakerCategories, {});
    y += 62;
    labelled(kMakerEditedLabel, TableMaker::kEditedLabel, kComboBox, CBS_DROPDOWNLIST | WS_VSCROLL, kMakerEdited, 120);
    y += kRow;
    labelled(kMakerQuestionLabel, TableMaker::kQuestionLabel, kEdit, ES_AUTOHSCROLL | WS_BORDER, kMakerQuestion, 12);
    y += kRow;
    labelled(kMakerExplanationLabel, TableMaker::kExplanationLabel, kEdit, ES_AUTOHSCROLL | WS_BORDER,
             kMakerExplanation, 12);
    y += kRow;
    dialog.item(kButton, BS_AUTOCHECKBOX | WS_TABSTOP, 0, fieldX, y, kField, 12, kMakerNone,
                text(TableMaker::kNoneLabel));
    y += kRow - 2;
    labelled(kMakerDefaultLabel, TableMaker::kDefaultLabel, kComboBox, CBS_DROPDOWNLIST | WS_VSCROLL, kMakerDefault,
             120);
    y += kRow;
    labelled(kMakerPassLabel, TableMaker::kPassLabel, kEdit, ES_NUMBER | WS_BORDER, kMakerPass, 12);
    // 103 + 150 + 10 = 263, which leaves the samples 500 - 263 - 7 = 230 units of width. Their box
    // runs from 121 to 310, just above the buttons at 313.
    const short samplesX = fieldX + kField + 10;
    dialog.item(kStatic, SS_LEFT, 0, samplesX, kMargin + 104, kWidth - samplesX - kMargin, 8, kMakerSamplesLabel,
                text(TableMaker::kSamplesLabel));
    dialog.item(kEdit,
                ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP
                    | WS_BORDER,
                0, samplesX, kMargin + 114, kWidth - samplesX - kMargin, kHeight - kMargin - 114 - 24, kMakerSamples,
                {});
    dialog.item(kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, kWidth - kMargin - 2 * 60 - 4, kHeight - kMargin - 14, 60,
                14, IDOK, text(TableMaker::kSaveButton));
    dialog.item(kButton, BS_PUSHBUTTON | WS_TABSTOP, 0, kWidth - kMargin - 60, kHeight - kMargin - 14, 60, 14, IDCANCEL,
                text(TableMaker::kCancelButton));
    Dialog state(maker);
    // Returns only after EndDialog, so state outlives the window. Cancel gives 0 and a dialog that
    // could not be created gives 0 or -1; all of these count as not saved.
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, &Dialog::proc,
                                   reinterpret_cast<LPARAM>(&state))
        == 1;
}

}  // namespace kestrelon::win32
