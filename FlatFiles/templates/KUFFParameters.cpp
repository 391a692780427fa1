#include "templates/KUFFParameters.h"

#include "templates/DelimiterCode.h"
#include "templates/KelUserFlatFile.h"

#include <iostream>
#include <utility>

namespace {

// Counts read from a parameters stream beyond this are refused as damaged.
constexpr int32_t kMaxParameterCount = 100000;

bool parameterCountIsSound(int32_t count)
{
    return count >= 0 && count <= kMaxParameterCount;
}

} // namespace

KUFFParameters::KUFFParameters()
{
    init();
}

KUFFParameters::KUFFParameters(KUFFParameters&& other) noexcept
    : KelStream(other)
{
    *this = std::move(other);
}

KUFFParameters& KUFFParameters::operator=(KUFFParameters&& other) noexcept
{
    if (this == &other)
        return *this;
    KelStream::operator=(other);
    m_filename = std::move(other.m_filename);
    m_filepath = std::move(other.m_filepath);
    m_tablename = std::move(other.m_tablename);
    m_filetype = other.m_filetype;
    m_loadtype = other.m_loadtype;
    m_header = other.m_header;
    m_delimiter = other.m_delimiter;
    m_exportName = std::move(other.m_exportName);
    m_exportType = std::move(other.m_exportType);
    m_exportPrecision = std::move(other.m_exportPrecision);
    m_exportLength = std::move(other.m_exportLength);
    m_exportPosition = std::move(other.m_exportPosition);
    m_importNamePeer = std::move(other.m_importNamePeer);
    m_exportOrder = std::move(other.m_exportOrder);
    other.m_filename.clear();
    other.m_filepath.clear();
    other.m_tablename.clear();
    other.m_exportName.clear();
    other.m_exportType.clear();
    other.m_exportPrecision.clear();
    other.m_exportLength.clear();
    other.m_exportPosition.clear();
    other.m_importNamePeer.clear();
    other.m_exportOrder.clear();
    return *this;
}

void KUFFParameters::init()
{
    m_filename.clear();
    m_filepath.clear();
    m_tablename = "DATA";
    m_filetype = -1;
    m_loadtype = 0;
    m_header = false;
    m_delimiter = ',';
    m_exportName.clear();
    m_exportType.clear();
    m_exportPrecision.clear();
    m_exportLength.clear();
    m_exportPosition.clear();
    m_importNamePeer.clear();
    m_exportOrder.clear();
}

void KUFFParameters::setFile(const std::string& path)
{
    const size_t at = path.find_last_of("\\/");
    if (at == std::string::npos) {
        m_filepath.clear();
        m_filename = path;
        return;
    }
    m_filepath = path.substr(0, at);
    m_filename = path.substr(at + 1);
}

std::string KUFFParameters::getFilePath() const
{
    if (m_filepath.empty() || m_filename.empty())
        return {};
    return m_filepath + "/" + m_filename;
}

void KUFFParameters::setFirstLineIsHeader(bool flag)
{
    m_header = flag;
    m_loadtype = flag ? 1 : 0;
}

void KUFFParameters::applyTo(KelUserFlatFile* kuff) const
{
    if (m_filetype == 0)
        return;
    kuff->filename = m_filename;
    kuff->filepath = m_filepath;
    kuff->header = m_header;
    kuff->loadtype = m_loadtype;
    kuff->filetype = m_filetype;
    kuff->delimiter = m_delimiter;
    kuff->tableName = m_tablename;
    for (int32_t i = 0; i < kuff->size; ++i) {
        const auto peer = m_importNamePeer.find(kuff->columnsNames[i]);
        kuff->columnsNamesPeers[i] = peer == m_importNamePeer.end() ? std::string() : peer->second;
    }
    for (int32_t j = 0; j < kuff->size; ++j) {
        const auto order = m_exportOrder.find(kuff->columnsNames[j]);
        kuff->perm[j] = order == m_exportOrder.end() ? -1 : order->second;
    }
    kuff->setOutputColumns(m_exportName, m_exportType, m_exportPrecision, m_exportLength, m_exportPosition);
}

void KUFFParameters::setFrom(const KelUserFlatFile* kuff)
{
    m_filename = kuff->filename;
    m_filepath = kuff->filepath;
    m_header = kuff->header;
    m_loadtype = kuff->loadtype;
    m_filetype = kuff->filetype;
    m_delimiter = kuff->delimiter;
    m_tablename = kuff->tableName;
    m_importNamePeer.clear();
    for (int32_t i = 0; i < kuff->size; ++i)
        if (!kuff->columnsNamesPeers[i].empty())
            m_importNamePeer[kuff->columnsNames[i]] = kuff->columnsNamesPeers[i];
    m_exportOrder.clear();
    m_exportName.clear();
    m_exportType.clear();
    m_exportPrecision.clear();
    m_exportLength.clear();
    m_exportPosition.clear();
    int32_t v = 0;
    for (int32_t j = 0; j < kuff->size; ++j) {
        if (kuff->perm[j] == -1)
            continue;
        m_exportOrder[kuff->columnsNames[j]] = kuff->perm[j];
        if (v < kuff->nbFields) {
            m_exportName.push_back(kuff->fieldsNames[v]);
            m_exportType.push_back(kuff->fieldsTypes[v]);
            m_exportPrecision.push_back(kuff->fieldsPrecision[v]);
            m_exportLength.push_back(kuff->fieldsLength[v]);
            m_exportPosition.push_back(kuff->fieldsPosition[v]);
        }
        ++v;
    }
}

KelStream* KUFFParameters::createInstance() const
{
    return new KUFFParameters();
}

void KUFFParameters::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t length = 0;
    const int32_t start = serializeStart(stream, read, sized, length);
    XmlHeader(stream, "KUFFParameters", read);
    inout(stream, m_filename, "m_filename", read);
    inout(stream, m_filepath, "m_filepath", read);
    inout(stream, m_tablename, "m_tablename", read);
    inout(stream, m_filetype, "m_filetype", read);
    inout(stream, m_loadtype, "m_loadtype", read);
    inout(stream, m_header, "m_header", read);
    m_delimiter = kel::flatfiles::encodeDelimiter(m_delimiter);
    inout(stream, m_delimiter, "m_delimiter", read);
    m_delimiter = kel::flatfiles::decodeDelimiter(m_delimiter);
    auto count = static_cast<int32_t>(m_exportName.size());
    inout(stream, count, "nbFields", read);
    if (read) {
        if (!parameterCountIsSound(count)) {
            stream->setstate(std::ios::failbit);
            count = 0;
        }
        m_exportName.resize(count);
        m_exportType.resize(count);
        m_exportPrecision.resize(count);
        m_exportLength.resize(count);
        m_exportPosition.resize(count);
    }
    for (int32_t i = 0; i < count && !stream->fail(); ++i) {
        XmlHeader(stream, "ExportFieldFormat", read);
        inout(stream, m_exportName[i], "m_exportName", read);
        inout(stream, m_exportType[i], "m_exportType", read);
        inout(stream, m_exportPrecision[i], "m_exportPrecision", read);
        inout(stream, m_exportLength[i], "m_exportLength", read);
        inout(stream, m_exportPosition[i], "m_exportPosition", read);
        XmlFooter(stream, "ExportFieldFormat", read);
    }
    if (!stream->fail() && !isFinished(stream, read, sized, start, length)) {
        XmlHeader(stream, "ImportFieldFormat", read);
        auto pairs = static_cast<int32_t>(m_importNamePeer.size());
        inout(stream, pairs, "m_importNamePeer_size", read);
        if (read && !stream->fail()) {
            m_importNamePeer.clear();
            if (!parameterCountIsSound(pairs)) {
                stream->setstate(std::ios::failbit);
                pairs = 0;
            }
            for (int32_t d = 0; d < pairs && !stream->fail(); ++d) {
                std::string member;
                std::string column;
                inout(stream, member, "m_exportPositionFirst_" + std::to_string(d), read);
                inout(stream, column, "m_exportPositionSecond_" + std::to_string(d), read);
                if (!stream->fail())
                    m_importNamePeer[member] = column;
            }
        } else if (!read) {
            int32_t d = 0;
            for (const auto& pair : m_importNamePeer) {
                std::string member = pair.first;
                std::string column = pair.second;
                inout(stream, member, "m_exportPositionFirst_" + std::to_string(d), read);
                inout(stream, column, "m_exportPositionSecond_" + std::to_string(d), read);
                ++d;
            }
        }
        XmlFooter(stream, "ImportFieldFormat", read);
    }
    XmlFooter(stream, "KUFFParameters", read);
    serializeEnd(stream, read, sized, start, length);
}

// ---- The set ----------------------------------------------------------------------------------

KUFFParametersSet::KUFFParametersSet(KUFFParametersSet&& other) noexcept
    : KelStream(other), m_parameters(std::move(other.m_parameters))
{
    other.m_parameters.clear();
}

KUFFParametersSet& KUFFParametersSet::operator=(KUFFParametersSet&& other) noexcept
{
    if (this != &other) {
        KelStream::operator=(other);
        m_parameters = std::move(other.m_parameters);
        other.m_parameters.clear();
    }
    return *this;
}

KelStream* KUFFParametersSet::createInstance() const
{
    return new KUFFParametersSet();
}

void KUFFParametersSet::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t length = 0;
    const int32_t start = serializeStart(stream, read, sized, length);
    XmlHeader(stream, "KUFFParametersSet", read);
    auto count = static_cast<int32_t>(m_parameters.size());
    inout(stream, count, "size", read);
    if (!read) {
        for (auto& [key, parameters] : m_parameters) {
            parameters.setSerialMode(getSerialMode());
            parameters.serialize(stream, read, sized);
        }
        for (const auto& entry : m_parameters) {
            std::string stored = entry.first;
            inout(stream, stored, "key", read);
        }
    } else {
        if (!parameterCountIsSound(count)) {
            stream->setstate(std::ios::failbit);
            count = 0;
        }
        std::vector<KUFFParameters> entries;
        for (int32_t i = 0; i < count && !stream->fail(); ++i) {
            KUFFParameters parameters;
            parameters.setSerialMode(getSerialMode());
            parameters.serialize(stream, read, sized);
            if (!stream->fail())
                entries.push_back(std::move(parameters));
        }
        const bool withKeys = !stream->fail() && !isFinished(stream, read, sized, start, length);
        for (size_t i = 0; i < entries.size(); ++i) {
            std::string key = std::to_string(i);
            if (withKeys) {
                inout(stream, key, "key", read);
                if (stream->fail())
                    break;
            }
            m_parameters[key] = std::move(entries[i]);
        }
    }
    XmlFooter(stream, "KUFFParametersSet", read);
    serializeEnd(stream, read, sized, start, length);
}
