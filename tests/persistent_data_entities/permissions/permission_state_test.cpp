/*
 * Tests the three-valued permission state and the chain that stacks states layer by layer.
 * PermissionState converts from the integers 0 to 2 and names itself. It combines through
 * overriddenBy, where Denied or Granted replaces the current value and Inherited keeps it.
 * PermissionStateChain takes layers bottom first, each with a restrictive flag, and reports which
 * states its top layer may take and what the stack resolves to. A brute-force test replays every
 * stack of up to five layers against NaiveChain, which recomputes the rules from the full stored
 * stack.
 */
#include "persistent_data_entities/permissions/permission_state.h"
#include "persistent_data_entities/permissions/permission_state_chain.h"

#include "log_capture.h"
#include "permission_shorthands.h"

#include <gtest/gtest.h>

namespace {

TEST(PermissionState, FromIntAndName)
{
    // The valid integers convert and name themselves without any log output.
    LogCapture log;
    EXPECT_EQ(PermissionState::fromInt(0), D);
    EXPECT_EQ(PermissionState::fromInt(1), G);
    EXPECT_EQ(PermissionState::fromInt(2), I);
    EXPECT_EQ(D.name(), QStringLiteral("Denied"));
    EXPECT_EQ(G.name(), QStringLiteral("Granted"));
    EXPECT_EQ(I.name(), QStringLiteral("Inherited"));
    EXPECT_TRUE(log.messages().isEmpty());

    // Integers outside 0 to 2, including one beyond the qint8 range, map to Inherited and log a
    // critical message quoting the input.
    for (int bad : {3, 7, -1, 256}) {
        log.clear();
        EXPECT_EQ(PermissionState::fromInt(bad), I) << bad;
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected intValue: %1").arg(bad))) << bad;
    }

    log.clear();
    // The qint8 constructor keeps an out-of-range value as it is; name() then returns its digits
    // and logs the raw member value.
    EXPECT_EQ(PermissionState(qint8(9)).name(), QStringLiteral("9"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: 9")));
}

TEST(PermissionState, AllValuesAndOverriddenBy)
{
    EXPECT_EQ(PermissionState::allValues(), (QList<PermissionState>{D, G, I}));
    // Equal addresses show that allValues() returns a reference to one shared list rather than
    // building a new list on each call.
    EXPECT_EQ(&PermissionState::allValues(), &PermissionState::allValues());

    // For each of the three starting states, Denied and Granted replace it and Inherited leaves it
    // unchanged.
    for (PermissionState self : {D, G, I}) {
        EXPECT_EQ(self.overriddenBy(D), D);
        EXPECT_EQ(self.overriddenBy(G), G);
        EXPECT_EQ(self.overriddenBy(I), self);
    }
}

// One layer of a test stack: its stored state and whether the layer is restrictive.
struct Layer
{
    PermissionState state;
    bool isRestrictive;
};

// Builds a chain by appending the layers bottom first, as the real stacks do.
PermissionStateChain chainOf(const QList<Layer> &layers)
{
    PermissionStateChain chain;
    for (const Layer &layer : layers) {
        chain.append(layer.state, layer.isRestrictive);
    }
    return chain;
}

TEST(PermissionStateChain, SelectableStates)
{
    struct Case
    {
        const char *name;
        QList<Layer> layers;
        QList<PermissionState> expected;
    };
    // A single layer cannot be Inherited, and a restrictive top layer cannot be Granted. When the
    // layer just below the top is restrictive, Granted is also withheld if everything beneath that
    // layer resolves to Denied; with a restrictive bottom, its own state is the one tested.
    // Example: for G, D, then restrictive I, the part beneath resolves to D, so the top may only
    // be D or I.
    const Case cases[] = {
        {"empty", {}, {}},
        {"one plain layer", {{G, false}}, {D, G}},
        {"plain over plain", {{D, false}, {G, false}}, {D, G, I}},
        {"restrictive on top", {{G, false}, {D, true}}, {D, I}},
        {"above a restrictive layer over Granted", {{G, false}, {I, true}, {I, false}}, {D, G, I}},
        {"above a restrictive layer over Denied", {{D, false}, {I, true}, {I, false}}, {D, I}},
        {"above a restrictive layer over Inherited", {{I, false}, {D, true}, {I, false}}, {D, G, I}},
        {"above a restrictive bottom that denies", {{D, true}, {I, false}}, {D, I}},
        {"above a restrictive bottom that grants", {{G, true}, {I, false}}, {D, G, I}},
        {"four layers, beneath resolves to Denied", {{G, false}, {D, false}, {I, true}, {I, false}}, {D, I}},
        {"four layers, beneath resolves to Granted", {{D, false}, {G, false}, {I, true}, {I, false}}, {D, G, I}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chainOf(c.layers).selectableStates(), c.expected);
    }
}

TEST(PermissionStateChain, ResultingState)
{
    struct Case
    {
        const char *name;
        QList<Layer> layers;
        PermissionState expected;
    };
    // Appending replaces a state that is not selectable. In the restrictive-grant case the top G
    // is stored as Inherited, so the Denied base shows through. A restrictive bottom gets no such
    // check and keeps its G.
    const Case cases[] = {
        {"empty", {}, I},
        {"all inherited", {{I, false}, {I, false}}, I},
        {"topmost decision wins", {{G, false}, {D, false}, {I, false}}, D},
        {"plain grant over deny", {{D, false}, {G, false}}, G},
        {"bottom layer is taken as it is, even restrictive", {{G, true}}, G},
        {"restrictive grant counts as inherited", {{D, false}, {G, true}}, D},
        {"restrictive deny wins", {{G, false}, {D, true}}, D},
        {"grant above restrictive over denied base is dropped", {{D, false}, {I, true}, {G, false}}, D},
        {"deny above restrictive stays", {{G, false}, {I, true}, {D, false}}, D},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chainOf(c.layers).resultingState(), c.expected);
    }
}

// The rules applied to the whole stored stack at every step, the plain way:
// the chain keeps only a summary of the layers beneath its top, and must
// agree with this on every stack.
struct NaiveChain
{
    // Parallel lists, one entry per layer, bottom first.
    QList<PermissionState> states;
    QList<bool> isRestrictive;

    QList<PermissionState> selectable() const
    {
        const qsizetype n = states.size();
        if (n == 0)
            return {};
        // The top layer may grant only if it is not restrictive, and any layer but the bottom may
        // inherit.
        bool canGrant = !isRestrictive.at(n - 1);
        const bool canInherit = n > 1;
        // When the layer below the top is restrictive, resolve every layer under it; with two
        // layers the restrictive bottom itself is that base. A Denied base forbids Granted on top.
        if (n > 1 && isRestrictive.at(n - 2)) {
            PermissionState beneath = states.at(0);
            for (qsizetype i = 1; i <= n - 3; ++i)
                beneath = beneath.overriddenBy(states.at(i));
            canGrant = canGrant && beneath != D;
        }
        QList<PermissionState> result;
        for (PermissionState state : PermissionState::allValues())
            if ((state != G || canGrant) && (state != I || canInherit))
                result.append(state);
        return result;
    }
    void append(PermissionState state, bool restrictive)
    {
        states.append(state);
        isRestrictive.append(restrictive);
        // The bottom layer is stored as given. Above it Inherited is always selectable, so an
        // unselectable state is stored as Inherited.
        if (states.size() > 1 && !selectable().contains(state))
            states.last() = selectable().contains(I) ? I : D;
    }
    PermissionState resulting() const
    {
        // Folds from bottom to top, so the highest non-Inherited state wins and an empty stack
        // gives Inherited.
        PermissionState result = I;
        for (PermissionState state : states)
            result = result.overriddenBy(state);
        return result;
    }
};

TEST(PermissionStateChain, AgreesWithTheRulesOnEveryStackUpToFiveLayers)
{
    // A number outside the enumeration is never selectable above the bottom.
    const QList<PermissionState> states{D, G, I, PermissionState(qint8(9))};
    // Each layer has 4 states times 2 flags, so 8 choices, and the code is read in base 8 with one
    // digit per layer, low digit first. The stacks total 8 + 64 + 512 + 4096 + 32768 = 37448,
    // above the checked bound.
    const int choices = int(states.size()) * 2;
    int stacks = 0;
    for (int layerCount = 1; layerCount <= 5; ++layerCount) {
        int combinations = 1;
        for (int i = 0; i < layerCount; ++i)
            combinations *= choices;
        for (int code = 0; code < combinations; ++code) {
            PermissionStateChain chain;
            NaiveChain naive;
            QString name;
            for (int i = 0, rest = code; i < layerCount; ++i, rest /= choices) {
                // Within a digit, the upper part picks the state and the low bit the flag. Digit 5
                // gives states[2], Inherited, restrictive.
                const PermissionState state = states.at((rest % choices) / 2);
                const bool restrictive = rest % 2 == 1;
                chain.append(state, restrictive);
                naive.append(state, restrictive);
                name += QStringLiteral("%1%2 ").arg(state.toInt()).arg(restrictive ? "r" : "");
                // Comparing after every append also checks each shorter prefix, and the
                // accumulated name identifies the failing stack.
                ASSERT_EQ(chain.selectableStates(), naive.selectable()) << name.toStdString();
                ASSERT_EQ(chain.resultingState(), naive.resulting()) << name.toStdString();
            }
            ++stacks;
        }
    }
    EXPECT_GT(stacks, 30000);
}

} // namespace
