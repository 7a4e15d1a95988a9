/*
 * Chains the populators through their done signals. start() launches the user populator, and each
 * done slot creates and starts the next one: private rooms, then public rooms, text messages and
 * attachments. The attachments' done only logs. Each populator is constructed just before it runs,
 * so its constructor and prepare see the records written by the ones before it. Populators are
 * children of the shared context and delete themselves once they finish.
 */
#include "initial_data_filler/impl/initial_test_data_filler.h"

#include "initial_data_filler/impl/attachment_populator.h"
#include "initial_data_filler/impl/private_room_populator.h"
#include "initial_data_filler/impl/public_room_populator.h"
#include "initial_data_filler/impl/test_data_filler_context.h"
#include "initial_data_filler/impl/text_message_populator.h"
#include "initial_data_filler/impl/user_populator.h"

#include <QtCore/QDebug>

namespace initial_data_filler_impl {

InitialTestDataFiller::InitialTestDataFiller(TestDataFillerContext *context)
    : QObject(context)
    , m_context(context)
{
}

// The slot pointer names the step that follows this populator in the chain.
template<typename Populator>
void InitialTestDataFiller::startPopulator(void (InitialTestDataFiller::*onDone)())
{
    // Made only now, so that it sees what the populators before it made.
    auto *populator = new Populator(m_context);
    // No pointer to the populator is kept here. It emits done from a later timer batch and then
    // deletes itself.
    connect(populator, &TestDataPopulator::done, this, onDone);
    populator->startAndDeleteLaterWhenDone();
}

void InitialTestDataFiller::start()
{
    startPopulator<UserPopulator>(&InitialTestDataFiller::onUserPopulatorDone);
}

void InitialTestDataFiller::onUserPopulatorDone()
{
    startPopulator<PrivateRoomPopulator>(&InitialTestDataFiller::onPrivateRoomPopulatorDone);
}

void InitialTestDataFiller::onPrivateRoomPopulatorDone()
{
    startPopulator<PublicRoomPopulator>(&InitialTestDataFiller::onPublicRoomPopulatorDone);
}

void InitialTestDataFiller::onPublicRoomPopulatorDone()
{
    startPopulator<TextMessagePopulator>(&InitialTestDataFiller::onTextMessagePopulatorDone);
}

void InitialTestDataFiller::onTextMessagePopulatorDone()
{
    startPopulator<AttachmentPopulator>(&InitialTestDataFiller::onAttachmentPopulatorDone);
}

void InitialTestDataFiller::onAttachmentPopulatorDone()
{
    // Last step: nothing starts after the attachments, and the filler stays alive as a child of
    // the context.
    qDebug() << "*** DONE ***";
}

} // namespace initial_data_filler_impl
