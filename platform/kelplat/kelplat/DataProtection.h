#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kel {

// Per-user protection of secrets kept in stored texts (passwords of saved settings).
//
// A protected text is the marker "kelprotected:1:" followed by the base64 of a fresh
// 96-bit nonce, the AES-256-GCM ciphertext and its 128-bit tag. The key is 32 random
// bytes in the file "DataProtection.key" of the user's configuration folder, made on
// first use with mode 0600; a key file that others can read or write, that belongs to
// another user or that is not 32 bytes long is refused (and never replaced).

// The name of the key file inside the user's configuration folder.
inline constexpr const char* DataProtectionKeyFile = "DataProtection.key";

// The key file in use: userConfigFolder() / DataProtectionKeyFile; empty without a
// configuration folder.
std::filesystem::path dataProtectionKeyPath();

// True when the text carries the marker of a protected text (it may still fail to
// unprotect); a value stored in plain text before protection existed answers false.
bool isProtectedData(std::string_view text);

// The protected form of the text; empty when the key cannot be made or read.
std::optional<std::string> protectData(std::string_view plainText);

// The plain text back; empty when the text is not a protected text, was altered, was
// protected with another key, or the key cannot be read.
std::optional<std::string> unprotectData(std::string_view protectedText);

} // namespace kel
