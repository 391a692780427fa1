#include "kelui/TerminalConsole.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using kel::ui::ConsoleScreenInfo;
using kel::ui::TerminalConsole;

namespace {

// A pseudo-terminal: the console writes to its slave side, the test reads the master.
class Pty {
public:
    Pty()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slave = open(ptsname(m_master), O_RDWR | O_NOCTTY);
        termios mode = {};
        if (m_slave >= 0 && tcgetattr(m_slave, &mode) == 0) {
            mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);   // bytes as written
            tcsetattr(m_slave, TCSANOW, &mode);
        }
    }
    ~Pty()
    {
        if (m_slave >= 0)
            close(m_slave);
        if (m_master >= 0)
            close(m_master);
    }
    bool ok() const { return m_master >= 0 && m_slave >= 0; }
    int slave() const { return m_slave; }

    // What the terminal received, once it holds at least `size` bytes (the bound is
    // for a broken build only).
    std::string received(size_t size)
    {
        std::string out;
        char buffer[256];
        while (out.size() < size) {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0)
                break;
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }

private:
    int m_master = -1;
    int m_slave = -1;
};

TEST(TerminalConsole, SequencesOnATerminal)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    TerminalConsole console(pty.slave(), pty.slave());
    EXPECT_FALSE(console.clear());   // nothing before allocation
    ASSERT_EQ(console.allocate(), 0);
    EXPECT_EQ(console.allocate(), EEXIST);

    console.write("50%");
    ASSERT_TRUE(console.setAttributes(0x1E));
    ASSERT_TRUE(console.setCursor(4, 2));
    console.setTitle("Output\x07hidden");
    ASSERT_TRUE(console.clear());
    const std::string expected = "50%"
                                 "\x1b[0;93;44m"
                                 "\x1b[3;5H"
                                 "\x1b]0;Output\x07"
                                 "\x1b[0;93;44m\x1b[2J\x1b[H";
    EXPECT_EQ(pty.received(expected.size()), expected);
    EXPECT_EQ(console.title(), "Output");

    ConsoleScreenInfo info;
    ASSERT_TRUE(console.screenInfo(info));
    EXPECT_EQ(info.attributes, 0x1E);
    EXPECT_EQ(info.cursorX, 0);
    EXPECT_GT(info.width, 0);
    EXPECT_FALSE(console.hasWindow());
}

TEST(TerminalConsole, AttributesAsAnsiColours)
{
    struct Case { uint16_t attributes; const char* sgr; };
    for (const Case& c : {Case{0x07, "\x1b[0;37;40m"}, Case{0x01, "\x1b[0;34;40m"},
                          Case{0x04, "\x1b[0;31;40m"}, Case{0x0A, "\x1b[0;92;40m"},
                          Case{0x4F, "\x1b[0;97;41m"}, Case{0xF0, "\x1b[0;30;107m"},
                          Case{0x36, "\x1b[0;33;46m"}})
        EXPECT_EQ(TerminalConsole::sgr(c.attributes), c.sgr) << c.attributes;
}

TEST(TerminalConsole, WithoutTerminalOnlyText)
{
    int out[2], in[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(in), 0);
    {
        TerminalConsole console(in[0], out[1]);
        EXPECT_EQ(console.allocate(), ENOTTY);
        EXPECT_FALSE(console.setAttributes(0x1F));
        console.write("plain\n");

        const std::string typed = "3.5\r\nq";
        ASSERT_EQ(write(in[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        close(in[1]);
        std::string line;
        ASSERT_TRUE(console.readLine(line));
        EXPECT_EQ(line, "3.5");
        EXPECT_EQ(console.readKey(), 'q');
        EXPECT_EQ(console.readChar(), -1);
    }
    close(out[1]);
    char buffer[64];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "plain\n");
    close(out[0]);
    close(in[0]);
}

} // namespace
