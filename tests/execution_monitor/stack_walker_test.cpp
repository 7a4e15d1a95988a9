#include "execution_monitor/impl/stack_walker_impl.h"
#include "execution_monitor/impl/symbolizer.h"
#include "execution_monitor/stack_frame.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <dlfcn.h>

using execution_monitor_impl::StackWalkerImpl;
using execution_monitor_impl::Symbolizer;

namespace {

// Returns the walker's text for the stack as seen from inside this probe.
__attribute__((noinline)) QString callStackOfStackWalkerProbe(int first, int max)
{
    const QString text = StackWalkerImpl::create(nullptr)->callStackText(first, max);
    asm volatile("" ::: "memory"); // keeps the call from becoming a tail call
    return text;
}

// Same probe returning the frame list, for the index checks.
__attribute__((noinline)) QList<StackFrame> framesOfStackWalkerProbe(int first, int max)
{
    const QList<StackFrame> frames = StackWalkerImpl::create(nullptr)->walk(first, max);
    asm volatile("" ::: "memory");
    return frames;
}

} // namespace

TEST(StackFrame, Text)
{
    struct Case
    {
        const char *name;
        StackFrame frame;
        const char *text;
    };
    // No symbol gives the address in lowercase hex, 8 digits below 2^32 and 16 from it on; no
    // module drops the module prefix; a source file shows its line even when it is 0.
    const Case cases[] = {
        {"everything known", {0x401000, "Server::run()", "kestro", "/src/server.cpp", 42, 0}, "kestro - Server::run(), line: 42"},
        {"no source file", {0x401000, "Server::run()", "kestro", "", 0, 0}, "kestro - Server::run()"},
        {"no symbol, low address", {0x1234, "", "libx.so", "", 0, 0}, "libx.so - 0x00001234()"},
        {"no symbol, 32-bit edge", {0xFFFFFFFF, "", "libx.so", "", 0, 0}, "libx.so - 0xffffffff()"},
        {"no symbol, high address", {0x100000000ULL, "", "libx.so", "", 0, 0}, "libx.so - 0x0000000100000000()"},
        {"nothing known", {0x7f12ab34cd56ULL, "", "", "", 0, 0}, "0x00007f12ab34cd56()"},
        {"line without module", {0x10, "f()", "", "f.cpp", 0, 0}, "f(), line: 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.frame.toText(), QString::fromUtf8(c.text));
    }
}

TEST(StackWalker, WalksTheCallingThreadWithSymbolsAndLines)
{
    const QString text = callStackOfStackWalkerProbe(0, 20);
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4) << qPrintable(text);
    // Lines are joined with LF and no LF follows the last one.
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("StackWalkerImplLinux::walk"))) << qPrintable(text);
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("StackWalkerImpl::callStackText"))) << qPrintable(text);
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("callStackOfStackWalkerProbe"))) << qPrintable(text);
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Frames of the executable start with its file name and a dash.
    EXPECT_TRUE(lines.at(2).startsWith(executable + QStringLiteral(" - "))) << qPrintable(lines.at(2));
#if !defined(__clang__)
    // Only checked for GCC builds, whose debug information gives a line.
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral(", line: "))) << qPrintable(lines.at(2));
#endif
}

TEST(StackWalker, FirstFrameIndexAndMostFrames)
{
    const QList<StackFrame> all = framesOfStackWalkerProbe(0, 6);
    ASSERT_EQ(all.size(), 6);
    // all holds frames 0 to 5 and tail holds 4, so max counts from frame 0: the window is frames 2
    // to 5.
    const QList<StackFrame> tail = framesOfStackWalkerProbe(2, 6);
    ASSERT_EQ(tail.size(), 4);
    for (int i = 0; i < tail.size(); ++i)
        EXPECT_EQ(tail.at(i).function, all.at(i + 2).function) << i;
    EXPECT_TRUE(framesOfStackWalkerProbe(0, 0).isEmpty());
    // A first index past max gives an empty list, as a max of 0 does.
    EXPECT_TRUE(framesOfStackWalkerProbe(6, 3).isEmpty());
    // However large max is, a walk returns at most 512 frames.
    EXPECT_LE(framesOfStackWalkerProbe(0, 100000).size(), 512);
}

TEST(StackWalker, AddressesWithoutSymbols)
{
    Symbolizer symbolizer;
    // Outside every module.
    EXPECT_EQ(symbolizer.frameAt(0x10, false).toText(), QStringLiteral("0x00000010()"));

    // Inside the executable's image but before its code: the module without a symbol.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&callStackOfStackWalkerProbe), &info), 0);
    // dli_fbase is where the executable is loaded, so 0x10 past it is inside its image but before
    // any function.
    const quint64 headerAddress = reinterpret_cast<quint64>(info.dli_fbase) + 0x10;
    const StackFrame frame = symbolizer.frameAt(headerAddress, false);
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Same padding rule toText uses: 8 hex digits below 2^32, 16 from it on.
    const int digits = headerAddress < (quint64(1) << 32) ? 8 : 16;
    EXPECT_EQ(frame.toText(),
        executable + QStringLiteral(" - 0x")
            + QString::number(headerAddress, 16).rightJustified(digits, QLatin1Char('0')) + QStringLiteral("()"));
}
