#pragma once

#include "services/progressrecord.h"
#include "services/schoolsettings.h"

#include <chrono>
#include <memory>

// Sends the games of the record to the school's server, on a thread of its own: it takes the
// games not yet sent from the record in batches, adds each batch with the machine's class in one
// transaction (a game the server holds already is kept once), and marks them sent in the record
// only after the server's commit. A server that is down, slow or refusing is tried again after a
// pause that doubles up to Pauses::most, each new trouble told once under twindle.school; a new
// game ends the pause. Neither the window's thread nor the record's ever waits for the network:
// the record's thread only hands out and marks games, and stopping never waits for the server
// (what is not marked sent goes at the next start, and the server keeps it once).
class RecordSender {
public:
    struct Options {
        std::chrono::milliseconds first{1000};   // the first pause after a failure
        std::chrono::milliseconds most{120000};  // the longest pause
        int batch = 200;                         // games in one transaction at most
    };
    RecordSender(RecordOutbox outbox, SchoolSettings school);
    RecordSender(RecordOutbox outbox, SchoolSettings school, Options options);
    // Stops, as Stop() does.
    ~RecordSender();
    RecordSender(const RecordSender&) = delete;
    RecordSender& operator=(const RecordSender&) = delete;

    // Ends the sender without waiting for the network: a thread that waits for the next game ends
    // at once; one in the middle of a connection or a batch is left to end on its own when the
    // server answers or the process ends, and touches nothing but its own connection.
    void Stop();

    // Waits until a round of sending has ended with every game of the record sent, at most
    // `wait`; true when it has (the tests and the benchmark).
    bool WaitUntilAllSent(std::chrono::milliseconds wait) const;

    struct State;

private:
    std::shared_ptr<State> state;
};
