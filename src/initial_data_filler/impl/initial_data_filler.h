#pragma once

class Engine;

namespace initial_data_filler_impl {

// Writes the built-in first data of a new server through the engine, exactly
// as clients would: the administrator "admin" and the test users "bob" and
// "alice" with their pictures, a private room of the administrator with each
// test user, the public room "Welcome!" pinned for all three, and three HTML
// messages (each test user introduces itself in its private room, bob greets
// in "Welcome!"). In cloud mode the administrator's created and last-modified
// times are 0, so that the control server's first account command for
// "admin" takes effect.
//
// Meant for a database without users: an engine refusal (a name already
// taken) is logged by the engine and the remaining steps run regardless.
// Main thread only.
class InitialDataFiller
{
public:
    InitialDataFiller(Engine *engine, bool isCloudModeEnabled);

    void fill();

private:
    Engine *m_engine;
    bool m_isCloudModeEnabled;
};

} // namespace initial_data_filler_impl
