#pragma once
#include "objects/KelStream.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KelUserFlatFile;

// How one table was last imported or exported through a template: the file, its type,
// delimiter and header, the table inside it, which file column fed which member and
// the output columns. applyTo puts them into a fresh template, setFrom takes them back.
class KUFFParameters : public KelStream {
public:
    KUFFParameters();
    KUFFParameters(const KUFFParameters&) = default;
    KUFFParameters& operator=(const KUFFParameters&) = default;
    KUFFParameters(KUFFParameters&& other) noexcept;
    KUFFParameters& operator=(KUFFParameters&& other) noexcept;
    ~KUFFParameters() override = default;

    void init();
    // Folder and name split at the path's last separator, '\' or '/'.
    void setFile(const std::string& path);
    // Folder, '/' and name; empty unless both are set.
    std::string getFilePath() const;
    void setFileType(int32_t code) { m_filetype = code; }
    void setDelimiter(char delimiter) { m_delimiter = delimiter; }
    char getDelimiter() const { return m_delimiter; }
    void setHeader(bool header) { m_header = header; }
    bool getHeader() const { return m_header; }
    // Sets the header flag and matches columns by name (true) or takes them in order.
    void setFirstLineIsHeader(bool flag);
    bool firstLineIsHeader() const { return m_loadtype == 1; }
    std::map<std::string, std::string> getColumnNameMathing() const { return m_importNamePeer; }
    void setColumnNameMathing(std::map<std::string, std::string> matching) { m_importNamePeer = std::move(matching); }

    void applyTo(KelUserFlatFile* kuff) const;
    void setFrom(const KelUserFlatFile* kuff);

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    std::string m_filename;
    std::string m_filepath;
    std::string m_tablename = "DATA";
    int32_t m_filetype = -1;
    int32_t m_loadtype = 0;
    bool m_header = false;
    char m_delimiter = ',';
    std::vector<std::string> m_exportName;
    std::vector<int32_t> m_exportType;
    std::vector<int32_t> m_exportPrecision;
    std::vector<int32_t> m_exportLength;
    std::vector<int32_t> m_exportPosition;
    std::map<std::string, std::string> m_importNamePeer;
    std::map<std::string, int32_t> m_exportOrder;
};

// The parameters of every table, by the table's name.
class KUFFParametersSet : public KelStream {
public:
    KUFFParametersSet() = default;
    KUFFParametersSet(const KUFFParametersSet&) = default;
    KUFFParametersSet& operator=(const KUFFParametersSet&) = default;
    KUFFParametersSet(KUFFParametersSet&& other) noexcept;
    KUFFParametersSet& operator=(KUFFParametersSet&& other) noexcept;
    ~KUFFParametersSet() override = default;

    std::map<std::string, KUFFParameters> get() const { return m_parameters; }
    void set(std::map<std::string, KUFFParameters> parameters) { m_parameters = std::move(parameters); }
    int32_t size() const { return static_cast<int32_t>(m_parameters.size()); }

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;

private:
    std::map<std::string, KUFFParameters> m_parameters;
};
