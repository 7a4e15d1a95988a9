#pragma once

#include <QtCore/QObject>

namespace initial_data_filler_impl {

class TestDataFillerContext;

// Runs the populators one after the other: users, private rooms, public rooms,
// text messages, attachments; each starts when the one before is done, so it
// sees the records made before it. Logs "*** DONE ***" at the end. A child of
// the context. Main thread only.
class InitialTestDataFiller : public QObject
{
    Q_OBJECT

public:
    explicit InitialTestDataFiller(TestDataFillerContext *context);

    void start();

private slots:
    void onUserPopulatorDone();
    void onPrivateRoomPopulatorDone();
    void onPublicRoomPopulatorDone();
    void onTextMessagePopulatorDone();
    void onAttachmentPopulatorDone();

private:
    template<typename Populator>
    void startPopulator(void (InitialTestDataFiller::*onDone)());

    TestDataFillerContext *m_context;
};

} // namespace initial_data_filler_impl
