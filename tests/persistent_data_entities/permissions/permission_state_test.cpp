#include "persistent_data_entities/src/permissions/permission_state.h"
#include "persistent_data_entities/src/permissions/permission_state_chain.h"

#include "log_capture.h"
#include "permission_shorthands.h"

#include <gtest/gtest.h>

namespace {

TEST(PermissionState, FromIntAndName)
{
    LogCapture log;
    EXPECT_EQ(PermissionState::fromInt(0), D);
    EXPECT_EQ(PermissionState::fromInt(1), G);
    EXPECT_EQ(PermissionState::fromInt(2), I);
    EXPECT_EQ(D.name(), QStringLiteral("Denied"));
    EXPECT_EQ(G.name(), QStringLiteral("Granted"));
    EXPECT_EQ(I.name(), QStringLiteral("Inherited"));
    EXPECT_TRUE(log.messages().isEmpty());

    for (int bad : {3, 7, -1, 256}) {
        log.clear();
        EXPECT_EQ(PermissionState::fromInt(bad), I) << bad;
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected intValue: %1").arg(bad))) << bad;
    }

    log.clear();
    EXPECT_EQ(PermissionState(qint8(9)).name(), QStringLiteral("9"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: 9")));
}

TEST(PermissionState, AllValuesAndOverriddenBy)
{
    EXPECT_EQ(PermissionState::allValues(), (QList<PermissionState>{D, G, I}));
    EXPECT_EQ(&PermissionState::allValues(), &PermissionState::allValues());

    for (PermissionState self : {D, G, I}) {
        EXPECT_EQ(self.overriddenBy(D), D);
        EXPECT_EQ(self.overriddenBy(G), G);
        EXPECT_EQ(self.overriddenBy(I), self);
    }
}

struct Layer
{
    PermissionState state;
    bool isRestrictive;
};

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

} // namespace
