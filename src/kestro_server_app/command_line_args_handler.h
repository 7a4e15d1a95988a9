#pragma once

#include "kestro_server_app/command_line_args.h"

class Engine;

// Carries out the account command of the command line once, during start-up,
// after the engine exists and before the server listens: create a user with
// administrator rights, or set a new password for an existing user. A refusal
// is logged at critical level (so on the standard error stream) with the rule
// that was broken, and ends the start; a success is logged and the server
// starts. Main thread only.
class CommandLineArgsHandler
{
public:
    explicit CommandLineArgsHandler(const CommandLineArgs &commandLineArgs);

    // True when the command line gives an account command.
    bool hasCommand() const;

    // Runs the command that was given, if any. False when it was refused.
    bool execute(Engine *engine) const;

    // True when the new administrator was handed to the engine. A user name
    // that the user-name rules refuse or that a user already holds, or a
    // refused password, logs "Failed to create user with admin rights. " with
    // the reason and writes nothing.
    bool executeCreateAdminCommand(Engine *engine) const;

    // True when the user with the new password was handed to the engine;
    // every other field of the user stays as it is, and whatever it could
    // still get in with under the old password goes: its stored sessions and
    // its web API access token. A refused password logs "Failed to update
    // user password. " with the reason, an unknown user "User with username:
    // <name> not found.", and nothing is written.
    bool executeUpdateUserPasswordCommand(Engine *engine) const;

private:
    CommandLineArgs m_commandLineArgs;
};
