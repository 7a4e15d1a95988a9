#pragma once

// Makes this process run out of descriptors for a while: lowers the soft
// open-file limit to a little above the descriptors open now and opens
// /dev/null until the system refuses (EMFILE). The destructor closes them and
// puts the limit back. Other threads of the test must not need descriptors
// meanwhile, except those under test.

#include <QtCore/QDir>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

class DescriptorExhaustion
{
public:
    // False in sanitizer builds: their runtime opens a pipe to check memory
    // before reporting, and without descriptors it reports valid objects as
    // invalid.
    static bool isPossible()
    {
#if defined(__SANITIZE_ADDRESS__)
        return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
        return false;
#else
        return true;
#endif
#else
        return true;
#endif
    }

    DescriptorExhaustion()
    {
        EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &m_saved), 0);
        rlimit lowered = m_saved;
        lowered.rlim_cur = rlim_t(highestOpenDescriptor() + 1 + kRoom);
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                EXPECT_EQ(errno, EMFILE);
                break;
            }
            m_fillers.push_back(fd);
        }
    }
    ~DescriptorExhaustion()
    {
        release();
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &m_saved), 0);
    }

    // Frees one descriptor, for the next one this process opens.
    void freeOne()
    {
        ASSERT_FALSE(m_fillers.empty());
        ::close(m_fillers.back());
        m_fillers.pop_back();
    }
    // Frees them all; the lowered limit stays until the destructor.
    void release()
    {
        for (int fd : m_fillers) {
            ::close(fd);
        }
        m_fillers.clear();
    }

    static int highestOpenDescriptor()
    {
        int highest = 2;
        const QStringList entries = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
        for (const QString &entry : entries) {
            highest = qMax(highest, entry.toInt());
        }
        return highest;
    }

private:
    // Descriptors opened by the fillers beyond those open now.
    static constexpr int kRoom = 32;

    rlimit m_saved{};
    std::vector<int> m_fillers;
};
