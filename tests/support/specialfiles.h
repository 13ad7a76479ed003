#pragma once
// Paths that name something other than a regular file, made by a test: a folder, a
// named pipe with no writer, a device. Where the system cannot make one, make()
// gives nothing and the test passes that kind by.

#include "quizfiles.h"

#include <filesystem>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace kestrelon {

enum class SpecialKind { Folder, NamedPipe, Device };

class SpecialFiles {
public:
    explicit SpecialFiles(const QuizFiles& files) : m_files(files) {}
    SpecialFiles(const SpecialFiles&) = delete;
    SpecialFiles& operator=(const SpecialFiles&) = delete;
    ~SpecialFiles()
    {
#ifdef _WIN32
        if (m_pipe != INVALID_HANDLE_VALUE)
            CloseHandle(m_pipe);
#endif
    }

    std::optional<std::filesystem::path> make(SpecialKind kind, const std::string& name)
    {
        switch (kind) {
        case SpecialKind::Folder: {
            const auto path = m_files.dir() / name;
            std::filesystem::create_directory(path);
            return path;
        }
        case SpecialKind::NamedPipe: {
#ifdef _WIN32
            // A pipe that waits for a client, as one would that nobody serves.
            const std::wstring path = L"\\\\.\\pipe\\kestrelon-test-" + std::to_wstring(GetCurrentProcessId()) + L"-"
                                    + std::wstring(name.begin(), name.end());
            m_pipe = CreateNamedPipeW(path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                      nullptr);
            if (m_pipe == INVALID_HANDLE_VALUE)
                return std::nullopt;
            return std::filesystem::path(path);
#else
            const auto path = m_files.dir() / name;
            if (mkfifo(path.c_str(), 0600) != 0)
                return std::nullopt;
            return path;
#endif
        }
        case SpecialKind::Device:
#ifdef _WIN32
            return std::filesystem::path(L"NUL");
#else
            return std::filesystem::path("/dev/null");
#endif
        }
        return std::nullopt;
    }

private:
    const QuizFiles& m_files;
#ifdef _WIN32
    HANDLE m_pipe = INVALID_HANDLE_VALUE;
#endif
};

}  // namespace kestrelon
