#pragma once
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

// Plot files: opened for binary output under their UTF-8 name, truncated. False when the
// stream already holds a file (which stays as it is) or the file cannot be created.
bool openPlotFile(std::ofstream& output, const std::string& name);

// Passes text on to another buffer with every CR LF pair written as a line feed alone, so
// that helpers that end their lines in CR LF write the LF files of the plot writers.
class LineFeedBuffer : public std::streambuf {
public:
    explicit LineFeedBuffer(std::streambuf* sink) : sink(sink) {}
    ~LineFeedBuffer() override;

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool putPendingReturn();
    std::streambuf* sink;
    bool pendingReturn = false;
};

// An output stream over a LineFeedBuffer; its number format starts at the stream default.
class LineFeedStream : public std::ostream {
public:
    explicit LineFeedStream(std::ostream& target);
    ~LineFeedStream() override;

private:
    LineFeedBuffer buffer;
};
