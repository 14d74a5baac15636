#pragma once

namespace server::PacedWrites {

// A fold or a checkpoint writes tens of megabytes at once. Left to the final
// sync, all of it reaches the disk in one burst, and every report's small sync
// queues behind it for up to a few hundred milliseconds. A thread that asks for
// it here instead has each step of its SQLite writes on the disk before the next
// one: it goes slower, the others' syncs wait for one step at most.

// Once per process, before the storage's connections open; a refusal is logged and changes nothing.
void Install();
// Whether the calling thread's writes go in steps from now on.
void ForThisThread(bool paced);

}  // namespace server::PacedWrites
