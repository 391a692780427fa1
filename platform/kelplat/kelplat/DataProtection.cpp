#include "kelplat/DataProtection.h"

#include "kelplat/Paths.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kel {

namespace {

constexpr std::string_view Marker = "kelprotected:1:";
constexpr size_t KeySize = 32;
constexpr size_t NonceSize = 12;
constexpr size_t TagSize = 16;

// The key bytes, wiped when they go.
struct Key {
    std::array<unsigned char, KeySize> bytes{};
    ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool readAll(int fd, unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

enum class KeyRead { Read, Absent, Refused };

// Reads the key file when it is a regular file of the user, closed to everybody else
// and of the key's size.
KeyRead readKey(const std::filesystem::path& path, Key& key)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? KeyRead::Absent : KeyRead::Refused;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || (status.st_mode & 077) != 0 || status.st_size != static_cast<off_t>(KeySize))
        return KeyRead::Refused;
    return readAll(fd.get(), key.bytes.data(), key.bytes.size()) ? KeyRead::Read : KeyRead::Refused;
}

// Writes a new random key beside the key file and links it in under the key file's
// name, so that a reader never sees a partial key and a key made meanwhile by another
// process is kept. False when the key could not be made; true also when another
// process made it first.
bool createKey(const std::filesystem::path& path)
{
    Key key;
    if (RAND_bytes(key.bytes.data(), static_cast<int>(key.bytes.size())) != 1)
        return false;
    std::string temporary = (path.parent_path() / ".DataProtection.key.XXXXXX").string();
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0)
        return false;
    const bool written = ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0
                         && writeAll(fd.get(), key.bytes.data(), key.bytes.size()) && ::fsync(fd.get()) == 0;
    const bool closed = ::close(fd.release()) == 0;
    bool linked = false;
    if (written && closed)
        linked = ::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST;
    ::unlink(temporary.c_str());
    return linked;
}

bool loadKey(Key& key, bool create)
{
    const std::filesystem::path path = dataProtectionKeyPath();
    if (path.empty())
        return false;
    switch (readKey(path, key)) {
    case KeyRead::Read: return true;
    case KeyRead::Refused: return false;
    case KeyRead::Absent: break;
    }
    if (!create || !createKey(path))
        return false;
    return readKey(path, key) == KeyRead::Read;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

const unsigned char* bytesOf(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::string base64(const std::vector<unsigned char>& bytes)
{
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

// Strict base64: letters, digits, '+' and '/', whole groups of four, at most two '='
// at the end.
std::optional<std::vector<unsigned char>> fromBase64(std::string_view text)
{
    if (text.empty() || text.size() % 4 != 0 || text.size() > INT_MAX)
        return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=')
        ++padding;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        const char c = text[i];
        const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
                           || c == '/';
        if (!valid)
            return std::nullopt;
    }
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(bytes.data(), bytesOf(text), static_cast<int>(text.size()));
    if (length < 0 || static_cast<size_t>(length) != bytes.size())
        return std::nullopt;
    bytes.resize(bytes.size() - padding);
    return bytes;
}

} // namespace

std::filesystem::path dataProtectionKeyPath()
{
    const std::filesystem::path folder = userConfigFolder();
    return folder.empty() ? folder : folder / DataProtectionKeyFile;
}

bool isProtectedData(std::string_view text)
{
    return text.substr(0, Marker.size()) == Marker;
}

std::optional<std::string> protectData(std::string_view plainText)
{
    if (plainText.size() > static_cast<size_t>(INT_MAX) - NonceSize - TagSize)
        return std::nullopt;
    Key key;
    if (!loadKey(key, true))
        return std::nullopt;
    std::vector<unsigned char> sealed(NonceSize + plainText.size() + TagSize);
    unsigned char* nonce = sealed.data();
    unsigned char* cipher = nonce + NonceSize;
    unsigned char* tag = cipher + plainText.size();
    if (RAND_bytes(nonce, static_cast<int>(NonceSize)) != 1)
        return std::nullopt;

    CipherContext context = newContext();
    int length = 0;
    int finalLength = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) != 1
        || EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.bytes.data(), nonce) != 1
        || EVP_EncryptUpdate(context.get(), nullptr, &length, bytesOf(Marker), static_cast<int>(Marker.size())) != 1
        || EVP_EncryptUpdate(context.get(), cipher, &length, bytesOf(plainText), static_cast<int>(plainText.size()))
               != 1
        || EVP_EncryptFinal_ex(context.get(), cipher + length, &finalLength) != 1
        || static_cast<size_t>(length + finalLength) != plainText.size()
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize), tag) != 1)
        return std::nullopt;
    return std::string(Marker) + base64(sealed);
}

std::optional<std::string> unprotectData(std::string_view protectedText)
{
    if (!isProtectedData(protectedText))
        return std::nullopt;
    const auto sealed = fromBase64(protectedText.substr(Marker.size()));
    if (!sealed || sealed->size() < NonceSize + TagSize)
        return std::nullopt;
    Key key;
    if (!loadKey(key, false))
        return std::nullopt;
    const size_t cipherSize = sealed->size() - NonceSize - TagSize;
    const unsigned char* nonce = sealed->data();
    const unsigned char* cipher = nonce + NonceSize;
    std::array<unsigned char, TagSize> tag{};
    std::copy_n(cipher + cipherSize, TagSize, tag.begin());

    std::string plain(cipherSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    CipherContext context = newContext();
    int length = 0;
    int finalLength = 0;
    const bool opened =
        context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) == 1
        && EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.bytes.data(), nonce) == 1
        && EVP_DecryptUpdate(context.get(), nullptr, &length, bytesOf(Marker), static_cast<int>(Marker.size())) == 1
        && EVP_DecryptUpdate(context.get(), out, &length, cipher, static_cast<int>(cipherSize)) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), tag.data()) == 1
        && EVP_DecryptFinal_ex(context.get(), out + length, &finalLength) == 1
        && static_cast<size_t>(length + finalLength) == cipherSize;
    if (!opened) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

} // namespace kel
