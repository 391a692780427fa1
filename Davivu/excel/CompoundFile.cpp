#include "excel/CompoundFile.h"

#include "kelplat/Utf.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace WinCompFiles {

namespace {

// An element of a storage: a stream with its bytes, or a storage with its elements.
struct Node {
    std::string name;                          // UTF-8
    bool storage = false;
    std::vector<char> data;                    // streams only
    std::optional<std::array<uint8_t, 16>> classId;   // storages only
    std::vector<Node> children;
};

// Element names are at most 31 UTF-16 units; the format compares them without case
// (we fold ASCII letters only).
constexpr size_t kMaxNameUnits = 31;

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
               return up(x) == up(y);
           });
}

bool validName(const std::string& name)
{
    if (name.empty())
        return false;
    std::u16string units = kel::utf8ToUtf16(name);
    return !units.empty() && units.size() <= kMaxNameUnits;
}

void dropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{
}

// Damaged files make libgsf complain through glib; failures are reported by result only.
void initGsf()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE);
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, dropMessage, nullptr);
    });
}

template <class T>
struct GObjectRef {
    T* p = nullptr;
    explicit GObjectRef(T* object) : p(object) {}
    ~GObjectRef() { if (p) g_object_unref(p); }
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
};

bool readChildren(GsfInfile* dir, Node& into)
{
    int count = gsf_infile_num_children(dir);
    for (int i = 0; i < count; ++i) {
        GObjectRef<GsfInput> child(gsf_infile_child_by_index(dir, i));
        if (!child.p)
            return false;
        Node node;
        const char* name = gsf_input_name(child.p);
        node.name = name ? name : "";
        if (GSF_IS_INFILE(child.p) && gsf_infile_num_children(GSF_INFILE(child.p)) >= 0) {
            node.storage = true;
            if (GSF_IS_INFILE_MSOLE(child.p)) {
                std::array<uint8_t, 16> id{};
                if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child.p), id.data()))
                    node.classId = id;
            }
            if (!readChildren(GSF_INFILE(child.p), node))
                return false;
        } else {
            gsf_off_t size = gsf_input_size(child.p);
            if (size < 0)
                return false;
            node.data.resize(size_t(size));
            size_t done = 0;
            while (done < node.data.size()) {
                size_t chunk = std::min<size_t>(node.data.size() - done, 1 << 20);
                if (!gsf_input_read(child.p, chunk, reinterpret_cast<guint8*>(node.data.data() + done)))
                    return false;
                done += chunk;
            }
        }
        into.children.push_back(std::move(node));
    }
    return true;
}

bool writeChildren(GsfOutfile* dir, const Node& from)
{
    for (const Node& node : from.children) {
        GObjectRef<GsfOutput> child(gsf_outfile_new_child(dir, node.name.c_str(), node.storage));
        if (!child.p)
            return false;
        bool ok = true;
        if (node.storage) {
            if (node.classId && GSF_IS_OUTFILE_MSOLE(child.p))
                gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(child.p), node.classId->data());
            ok = writeChildren(GSF_OUTFILE(child.p), node);
        } else if (!node.data.empty()) {
            ok = gsf_output_write(child.p, node.data.size(),
                                  reinterpret_cast<const guint8*>(node.data.data()));
        }
        ok = gsf_output_close(child.p) && ok;
        if (!ok)
            return false;
    }
    return true;
}

std::optional<std::vector<char>> encode(const Node& root)
{
    initGsf();
    GObjectRef<GsfOutput> memory(gsf_output_memory_new());
    GObjectRef<GsfOutfile> ole(gsf_outfile_msole_new(memory.p));
    if (!ole.p)
        return std::nullopt;
    if (root.classId)
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.p), root.classId->data());
    bool ok = writeChildren(ole.p, root);
    ok = gsf_output_close(GSF_OUTPUT(ole.p)) && ok;
    if (!ok)
        return std::nullopt;
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.p));
    gsf_off_t size = gsf_output_size(memory.p);
    if (!bytes || size <= 0)
        return std::nullopt;
    return std::vector<char>(reinterpret_cast<const char*>(bytes), reinterpret_cast<const char*>(bytes) + size);
}

std::optional<Node> decode(const std::vector<char>& file)
{
    initGsf();
    if (file.empty())
        return std::nullopt;
    GObjectRef<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(file.data()),
                                                    gsf_off_t(file.size()), FALSE));
    if (!input.p)
        return std::nullopt;
    GError* error = nullptr;
    GObjectRef<GsfInfile> ole(gsf_infile_msole_new(input.p, &error));
    if (error)
        g_error_free(error);
    if (!ole.p)
        return std::nullopt;
    Node root;
    root.storage = true;
    std::array<uint8_t, 16> id{};
    if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole.p), id.data()))
        root.classId = id;
    if (!readChildren(ole.p, root))
        return std::nullopt;
    return root;
}

bool readAll(int fd, std::vector<char>& out)
{
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size < 0)
        return false;
    out.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = pread(fd, out.data() + done, out.size() - done, off_t(done));
        if (n < 0)
            return false;
        if (n == 0) {
            out.resize(done);
            break;
        }
        done += size_t(n);
    }
    return true;
}

bool writeAll(int fd, const std::vector<char>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return ftruncate(fd, off_t(bytes.size())) == 0;
}

std::string narrowFromWide(const char16_t* text)
{
    return text ? kel::utf16ToUtf8(text) : std::string();
}

} // namespace

struct CompoundFile::Storage {
    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
    Node root;

    ~Storage()
    {
        if (fd >= 0)
            ::close(fd);   // also drops the lock
    }

    Node* find(const std::string& name)
    {
        for (Node& n : root.children)
            if (sameName(n.name, name))
                return &n;
        return nullptr;
    }

    Node* findStream(const std::string& name)
    {
        Node* n = find(name);
        return (n && !n->storage) ? n : nullptr;
    }

    bool flush()
    {
        auto bytes = encode(root);
        return bytes && writeAll(fd, *bytes);
    }
};

namespace {

// Opens and locks the file; -1 when it cannot be opened or someone else holds it.
int openLocked(const std::string& path, int flags)
{
    if (path.empty())
        return -1;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

CompoundFile::CompoundFile() = default;
CompoundFile::~CompoundFile() = default;
CompoundFile::CompoundFile(CompoundFile&&) noexcept = default;
CompoundFile& CompoundFile::operator=(CompoundFile&&) noexcept = default;

bool CompoundFile::Create(const char* path)
{
    if (m_storage || !path)
        return false;
    auto storage = std::make_unique<Storage>();
    storage->fd = openLocked(path, O_RDWR | O_CREAT);
    if (storage->fd < 0)
        return false;
    storage->canRead = storage->canWrite = true;
    storage->root.storage = true;
    if (!storage->flush())
        return false;
    m_storage = std::move(storage);
    return true;
}

bool CompoundFile::Create(const char16_t* path)
{
    return Create(narrowFromWide(path).c_str());
}

bool CompoundFile::Open(const char* path, int mode)
{
    if (m_storage || !path)
        return false;
    auto storage = std::make_unique<Storage>();
    storage->canWrite = (mode & 2) != 0;
    storage->canRead = !storage->canWrite || (mode & 1) != 0;
    // Even a write-only opener reads the file: the streams it does not touch are kept.
    storage->fd = openLocked(path, storage->canWrite ? O_RDWR : O_RDONLY);
    if (storage->fd < 0)
        return false;
    std::vector<char> file;
    if (!readAll(storage->fd, file))
        return false;
    auto root = decode(file);
    if (!root)
        return false;
    storage->root = std::move(*root);
    m_storage = std::move(storage);
    return true;
}

bool CompoundFile::Open(const char16_t* path, int mode)
{
    return Open(narrowFromWide(path).c_str(), mode);
}

bool CompoundFile::Close()
{
    if (!m_storage)
        return false;
    m_storage.reset();
    return true;
}

bool CompoundFile::IsOpen() const
{
    return m_storage != nullptr;
}

CF_RESULT CompoundFile::MakeFile(const char* name)
{
    if (!m_storage || !m_storage->canWrite || !name || !validName(name))
        return CF_FAILED;
    Node fresh;
    fresh.name = name;
    Node* existing = m_storage->find(name);
    if (existing) {
        Node previous = std::move(*existing);
        *existing = std::move(fresh);
        if (!m_storage->flush()) {
            *existing = std::move(previous);
            return CF_FAILED;
        }
        return CF_OK;
    }
    m_storage->root.children.push_back(std::move(fresh));
    if (!m_storage->flush()) {
        m_storage->root.children.pop_back();
        return CF_FAILED;
    }
    return CF_OK;
}

CF_RESULT CompoundFile::MakeFile(const char16_t* name)
{
    return name ? MakeFile(narrowFromWide(name).c_str()) : CF_FAILED;
}

CF_RESULT CompoundFile::FileSize(const char* name, uint64_t& size)
{
    if (!m_storage || !m_storage->canRead || !name)
        return CF_FAILED;
    const Node* stream = m_storage->findStream(name);
    if (!stream)
        return CF_FAILED;
    size = stream->data.size();
    return CF_OK;
}

CF_RESULT CompoundFile::FileSize(const char16_t* name, uint64_t& size)
{
    return name ? FileSize(narrowFromWide(name).c_str(), size) : CF_FAILED;
}

CF_RESULT CompoundFile::ReadFile(const char* name, char* buffer, uint32_t size)
{
    if (!m_storage || !m_storage->canRead || !name || (!buffer && size > 0))
        return CF_FAILED;
    const Node* stream = m_storage->findStream(name);
    if (!stream)
        return CF_FAILED;
    // A stream shorter than the buffer leaves the buffer's tail as it was.
    size_t n = std::min<size_t>(size, stream->data.size());
    if (n > 0)
        std::memcpy(buffer, stream->data.data(), n);
    return CF_OK;
}

CF_RESULT CompoundFile::ReadFile(const char16_t* name, char* buffer, uint32_t size)
{
    return name ? ReadFile(narrowFromWide(name).c_str(), buffer, size) : CF_FAILED;
}

CF_RESULT CompoundFile::ReadFile(const char* name, std::vector<char>& data)
{
    data.clear();
    uint64_t size = 0;
    CF_RESULT result = FileSize(name, size);
    if (result != CF_OK)
        return result;
    if (size == 0)
        return CF_OK;
    if (size > UINT32_MAX)
        return CF_SIZE_OVERFLOW;
    data.resize(size_t(size));
    return ReadFile(name, data.data(), uint32_t(size));
}

CF_RESULT CompoundFile::ReadFile(const char16_t* name, std::vector<char>& data)
{
    if (!name) {
        data.clear();
        return CF_FAILED;
    }
    return ReadFile(narrowFromWide(name).c_str(), data);
}

CF_RESULT CompoundFile::WriteFile(const char* name, const char* data, uint32_t size)
{
    if (!m_storage || !m_storage->canWrite || !name || (!data && size > 0))
        return CF_FAILED;
    Node* stream = m_storage->findStream(name);
    if (!stream)
        return CF_FAILED;
    std::vector<char> previous = std::move(stream->data);
    stream->data.assign(data, data + size);
    if (!m_storage->flush()) {
        stream->data = std::move(previous);
        return CF_FAILED;
    }
    return CF_OK;
}

CF_RESULT CompoundFile::WriteFile(const char16_t* name, const char* data, uint32_t size)
{
    return name ? WriteFile(narrowFromWide(name).c_str(), data, size) : CF_FAILED;
}

CF_RESULT CompoundFile::WriteFile(const char* name, const std::vector<char>& data, uint32_t size)
{
    if (size > data.size())
        return CF_FAILED;
    return WriteFile(name, data.data(), size);
}

CF_RESULT CompoundFile::WriteFile(const char16_t* name, const std::vector<char>& data, uint32_t size)
{
    if (size > data.size())
        return CF_FAILED;
    return WriteFile(name, data.data(), size);
}

} // namespace WinCompFiles
