#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kel {

// The system clipboard, as far as the program uses it: plain text in and out.
// The GUI installs its own; tests install theirs. Until then a process-wide
// in-memory clipboard serves.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's content; false when the clipboard cannot be taken
    // (its content is then unchanged).
    virtual bool setText(const std::string& text) = 0;
    // The text held, or nothing when the clipboard holds no text.
    virtual std::optional<std::string> getText() const = 0;
};

// Keeps the text in memory; safe to use from several threads.
class MemoryClipboard : public Clipboard {
public:
    bool setText(const std::string& text) override;
    std::optional<std::string> getText() const override;

private:
    mutable std::mutex m_mutex;
    std::optional<std::string> m_text;
};

// Installs the clipboard in force; null restores the in-memory default.
void setClipboard(std::shared_ptr<Clipboard> clipboard);
// The clipboard in force, shared with the caller.
std::shared_ptr<Clipboard> clipboard();

} // namespace kel
