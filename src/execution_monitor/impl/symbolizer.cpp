/*
 * Symbolises addresses of the running process by combining dladdr, which sees only dynamic
 * symbols, with a libdwfl session over the process's loaded modules, which adds the full symbol
 * table and source lines. Each Symbolizer opens its own session in the constructor and closes it
 * in the destructor. Every libdwfl call in the file, including the lookups in frameAt, runs under
 * one process-wide mutex. When the session cannot be set up, frameAt still returns what dladdr
 * found.
 */
#include "execution_monitor/impl/symbolizer.h"

#include <QtCore/QMutex>

#include <cstdlib>
#include <cstring>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

namespace execution_monitor_impl {

namespace {

QBasicMutex g_libdwMutex;

char *g_debugInfoPath = nullptr;

// The last field points at the debug information search path; left null, libdwfl uses its default
// path.
const Dwfl_Callbacks g_callbacks = {
    dwfl_linux_proc_find_elf,
    dwfl_standard_find_debuginfo,
    nullptr,
    &g_debugInfoPath,
};

QString demangled(const char *name)
{
    int status = 0;
    // __cxa_demangle returns malloc'd text. For a name it cannot demangle, such as a plain C name,
    // the status is non-zero and the raw name is returned instead.
    char *text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status == 0 && text) {
        const QString result = QString::fromUtf8(text);
        std::free(text);
        return result;
    }
    std::free(text);
    return QString::fromUtf8(name);
}

} // namespace

Symbolizer::Symbolizer()
{
    QMutexLocker locker(&g_libdwMutex);
    m_dwfl = dwfl_begin(&g_callbacks);
    if (!m_dwfl)
        return;
    dwfl_report_begin(m_dwfl);
    const int failed = dwfl_linux_proc_report(m_dwfl, getpid());
    dwfl_report_end(m_dwfl, nullptr, nullptr);
    // A session whose module report failed is dropped, so m_dwfl stays null and frameAt falls back
    // to dladdr alone.
    if (failed != 0) {
        dwfl_end(m_dwfl);
        m_dwfl = nullptr;
    }
}

Symbolizer::~Symbolizer()
{
    QMutexLocker locker(&g_libdwMutex);
    if (m_dwfl)
        dwfl_end(m_dwfl);
}

const char *Symbolizer::fileNameOf(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

StackFrame Symbolizer::frameAt(std::uintptr_t address, bool isReturnAddress)
{
    StackFrame frame;
    frame.address = address;
    // A return address points just past its call. Stepping back one byte keeps the lookup inside
    // the call instruction, so a return address of 0x1005 is looked up at 0x1004, which still
    // belongs to the caller's function and line.
    const std::uintptr_t lookup = isReturnAddress && address > 0 ? address - 1 : address;

    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(lookup), &info) != 0) {
        if (info.dli_fname && info.dli_fname[0])
            frame.module = QString::fromUtf8(fileNameOf(info.dli_fname));
        if (info.dli_sname)
            frame.function = demangled(info.dli_sname);
    }

    // The dladdr step above needs no lock. The mutex is taken only for the libdw part and is held
    // until return.
    QMutexLocker locker(&g_libdwMutex);
    if (!m_dwfl)
        return frame;
    Dwfl_Module *module = dwfl_addrmodule(m_dwfl, lookup);
    if (!module)
        return frame;
    // The libdw module name is used only when dladdr gave none.
    if (frame.module.isEmpty()) {
        const char *name = dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (name && name[0])
            frame.module = QString::fromUtf8(fileNameOf(name));
    }
    // The full symbol table also knows functions that dladdr cannot see.
    if (const char *name = dwfl_module_addrname(module, lookup))
        frame.function = demangled(name);
    // Outside every function a line would be noise: the line tables of
    // discarded code are based at 0 and so seem to cover the module's start.
    if (frame.function.isEmpty())
        return frame;
    if (Dwfl_Line *line = dwfl_module_getsrc(module, lookup)) {
        int lineNumber = 0;
        const char *file = dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr);
        if (file && file[0]) {
            frame.file = QString::fromUtf8(file);
            frame.line = lineNumber;
        }
    }
    return frame;
}

} // namespace execution_monitor_impl
