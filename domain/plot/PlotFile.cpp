#include "plot/PlotFile.h"

#include <cstring>

bool openPlotFile(std::ofstream& output, const std::string& name)
{
    if (output.is_open())
        return false;
    output.clear();
    output.open(name, std::ios::binary | std::ios::out | std::ios::trunc);
    return output.is_open() && output.good();
}

LineFeedBuffer::~LineFeedBuffer()
{
    putPendingReturn();
}

bool LineFeedBuffer::putPendingReturn()
{
    if (!pendingReturn)
        return true;
    pendingReturn = false;
    return !traits_type::eq_int_type(sink->sputc('\r'), traits_type::eof());
}

LineFeedBuffer::int_type LineFeedBuffer::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    if (pendingReturn && c == '\n')
        pendingReturn = false;
    else if (!putPendingReturn())
        return traits_type::eof();
    if (c == '\r') {
        pendingReturn = true;
        return ch;
    }
    return traits_type::eq_int_type(sink->sputc(c), traits_type::eof()) ? traits_type::eof() : ch;
}

std::streamsize LineFeedBuffer::xsputn(const char* s, std::streamsize n)
{
    std::streamsize done = 0;
    while (done < n) {
        if (pendingReturn || s[done] == '\r') {
            if (traits_type::eq_int_type(overflow(traits_type::to_int_type(s[done])),
                                         traits_type::eof()))
                return done;
            ++done;
            continue;
        }
        const void* cr = std::memchr(s + done, '\r', size_t(n - done));
        const std::streamsize run =
            cr ? static_cast<const char*>(cr) - (s + done) : n - done;
        const std::streamsize put = sink->sputn(s + done, run);
        done += put;
        if (put < run)
            return done;
    }
    return done;
}

int LineFeedBuffer::sync()
{
    return sink->pubsync();
}

LineFeedStream::LineFeedStream(std::ostream& target) : std::ostream(nullptr), buffer(target.rdbuf())
{
    rdbuf(&buffer);
    if (!target.rdbuf())
        setstate(std::ios::badbit);
}

LineFeedStream::~LineFeedStream()
{
    flush();
}
