#pragma once
// Quiz files written by the tests into a folder of their own, removed afterwards.

#include "text.h"
#include "utf8.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

namespace kestrelon {

class QuizFiles {
public:
    QuizFiles()
    {
        std::random_device device;
        m_dir = std::filesystem::temp_directory_path()
              / ("kestrelon-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(m_dir);
    }
    ~QuizFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    QuizFiles(const QuizFiles&) = delete;
    QuizFiles& operator=(const QuizFiles&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }

    // Writes the bytes as they are and returns the file's path as Text.
    Text writeBytes(const std::string& name, std::string_view bytes) const
    {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return path(name);
    }

    // Writes the lines, each ended by CR LF.
    Text write(const std::string& name, std::initializer_list<std::string_view> lines) const
    {
        std::string bytes;
        for (const auto line : lines)
            bytes.append(line).append("\r\n");
        return writeBytes(name, bytes);
    }

    Text path(const std::string& name) const { return (m_dir / name).u16string(); }
    Text dirText() const { return m_dir.u16string(); }

private:
    std::filesystem::path m_dir;
};

// Test output shows Text as UTF-8.
inline std::string Show(const Text& text)
{
    return ToUtf8(text);
}

}  // namespace kestrelon
