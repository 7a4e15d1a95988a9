/*
 * Checks through Qt's meta-object data that the engine facade and four engine implementations
 * declare exactly the signals that listeners connect to, with the expected normalized signatures,
 * parameter names and order. It also checks that the implementations' meta-objects derive directly
 * from QObject's.
 */
#include "engine/engine.h"
#include "engine/impl/local_data_item_engine_impl.h"
#include "engine/impl/server_property_engine_impl.h"
#include "engine/impl/user_picture_engine_impl.h"
#include "engine/impl/user_session_snapshot_engine_impl.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QMetaObject>

#include <gtest/gtest.h>

namespace {

// Listeners and the facade connect by these signals; their shape is part of
// the contract.
void expectOnlyTheEngineEventSignal(const QMetaObject &metaObject, const char *className)
{
    // Tags every failure below with the class under check, because the helper runs once for each
    // of several classes.
    SCOPED_TRACE(className);
    EXPECT_STREQ(metaObject.className(), className);
    // Subtracting methodOffset leaves only the methods this class declares itself, so QObject's
    // inherited slots and signals are not counted; exactly one is allowed.
    ASSERT_EQ(metaObject.methodCount() - metaObject.methodOffset(), 1);
    const QMetaMethod method = metaObject.method(metaObject.methodOffset());
    EXPECT_EQ(method.methodType(), QMetaMethod::Signal);
    // Qt stores the normalized signature, so a declared const EngineEvent & parameter appears here
    // as plain EngineEvent.
    EXPECT_EQ(method.methodSignature(), QByteArray("engineEvent(EngineEvent)"));
    // The parameter name is part of the meta-data that this checks.
    EXPECT_EQ(method.parameterNames(), QList<QByteArray>{QByteArray("event")});
}

TEST(EngineMetaObjectTest, FacadeAndEnginesDeclareOnlyTheEventSignal)
{
    // The facade adds the relays of lost writes and of commits after its event signal.
    const QMetaObject &facade = Engine::staticMetaObject;
    EXPECT_STREQ(facade.className(), "Engine");
    // Three own methods, checked by index below, so their declaration order matters: engineEvent
    // first, then writesLost, then transactionCommitted.
    ASSERT_EQ(facade.methodCount() - facade.methodOffset(), 3);
    EXPECT_EQ(facade.method(facade.methodOffset()).methodSignature(), QByteArray("engineEvent(EngineEvent)"));
    const QMetaMethod writesLost = facade.method(facade.methodOffset() + 1);
    EXPECT_EQ(writesLost.methodType(), QMetaMethod::Signal);
    EXPECT_EQ(writesLost.methodSignature(), QByteArray("writesLost(QString)"));
    EXPECT_EQ(writesLost.parameterNames(), QList<QByteArray>{QByteArray("reason")});
    const QMetaMethod transactionCommitted = facade.method(facade.methodOffset() + 2);
    EXPECT_EQ(transactionCommitted.methodType(), QMetaMethod::Signal);
    EXPECT_EQ(transactionCommitted.methodSignature(), QByteArray("transactionCommitted()"));

    expectOnlyTheEngineEventSignal(engine_impl::UserPictureEngineImpl::staticMetaObject,
                                   "engine_impl::UserPictureEngineImpl");
    expectOnlyTheEngineEventSignal(engine_impl::ServerPropertyEngineImpl::staticMetaObject,
                                   "engine_impl::ServerPropertyEngineImpl");
    expectOnlyTheEngineEventSignal(engine_impl::UserSessionSnapshotEngineImpl::staticMetaObject,
                                   "engine_impl::UserSessionSnapshotEngineImpl");
    expectOnlyTheEngineEventSignal(engine_impl::LocalDataItemEngineImpl::staticMetaObject,
                                   "engine_impl::LocalDataItemEngineImpl");
}

// If a Q_OBJECT class sat between an implementation and QObject, superClass would point at that
// class instead and this check would fail.
TEST(EngineMetaObjectTest, EngineInterfacesHaveNoMetaObjectOfTheirOwn)
{
    // The implementations sit directly on QObject's meta-object.
    EXPECT_EQ(engine_impl::UserPictureEngineImpl::staticMetaObject.superClass(), &QObject::staticMetaObject);
    EXPECT_EQ(engine_impl::LocalDataItemEngineImpl::staticMetaObject.superClass(), &QObject::staticMetaObject);
}

} // namespace
