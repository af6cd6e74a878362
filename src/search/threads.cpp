// The helper threads and the one lock they wait on between searches; during
// a search nothing but the stop flag and the node counts passes between
// them and the main thread.
#include "search/threads.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "eval/eval.h"
#include "platform/platform.h"
#include "search/driver.h"

namespace talvik {

namespace {

// One helper's job and what it publishes. The job is written by the main
// thread while the helper waits, under the lock.
struct Helper {
  std::thread thread;
  i32 number;          // 1 for the first helper
  i32 seenGeneration;  // the last job it has taken
  Position position;
  MoveList moves;
  i32 lastIndex;
  i32 side;
  GameHistory history;
  SearchRequest request;
  SearchControl control;
  std::atomic<long long> nodes;
  // The last iteration it finished: its depth in eighths of a ply, and the
  // index of its choice in the root list (see packiteration).
  std::atomic<std::uint64_t> finished;
};

// An iteration's depth and choice in one word, so that they are read together.
constexpr std::uint64_t noFinishedIteration = 0;
constexpr int depthShift = 32;
constexpr std::uint64_t choiceMask = 0xffffffffu;

std::uint64_t packiteration(i32 depth, i32 choice) {
  return (static_cast<std::uint64_t>(depth + onePly) << depthShift) | static_cast<u32>(choice);
}

struct HelperPool {
  std::mutex lock;
  std::condition_variable wake;  // a new job, or the end of the threads
  std::condition_variable done;  // the last running helper has finished
  i32 generation = 0;            // counts the jobs handed out
  i32 running = 0;               // helpers still on the current job
  i32 retiring = 0;              // helpers numbered above this many end
  i32 count = 0;                 // helper threads alive
  std::atomic<i32> stop{0};
  // The depth whose finished iteration ends a search to a fixed depth, and
  // whether a helper has finished it.
  i32 target = 0;
  std::atomic<i32> targetReached{0};
  std::atomic<i32> mainDepth{0};  // the iteration the main search is on
  bool fixedDepth = false;
  Helper helpers[maxSearchThreads - 1];

  ~HelperPool() { setsearchthreads(1); }
};

HelperPool pool;

// Where the helpers start and how they go on, so that they do not all search
// the same nodes at the same time (measured on time to depth): in a search
// to a fixed depth they start at the last iteration or one or two plies
// before it (helpers taking turns), where the main search's shallow
// iterations have filled the tables for them; in a search on the clock they
// start one to three plies deep and then keep level with the main search or
// a ply ahead of it, taking turns.
constexpr i32 fixedDepthStarts = 3;
constexpr i32 timedStarts = 3;
constexpr i32 timedLeadPattern = 2;

i32 firstiteration(i32 number, bool fixedDepth, i32 depthSetting) {
  const i32 first = fixedDepth ? depthSetting - onePly - onePly * (number % fixedDepthStarts)
                               : onePly * (1 + number % timedStarts);
  return first < onePly ? onePly : first;
}

constinit thread_local Helper* ownHelper = nullptr;

// A helper's poll routine: the main thread's stop, and the node count.
void helperpoll(SearchControl* control) {
  ownHelper->nodes.store(static_cast<u32>(nodeCounter.nodeCount), std::memory_order_relaxed);
  if (pool.stop.load(std::memory_order_relaxed) != 0) control->stop = 1;
}

void runjob(Helper* h) {
  h->control = SearchControl{0, 0, helperpoll, nullptr, nullptr, &h->request, 0};
  h->request.history = &h->history;
  mtdriver(&h->control, h->side, &h->moves, h->lastIndex, &h->position, 0, 0, 0);
  h->nodes.store(static_cast<u32>(nodeCounter.nodeCount), std::memory_order_relaxed);
}

void helpermain(Helper* h) {
  ownHelper = h;
  std::unique_lock<std::mutex> guard(pool.lock);
  i32 seen = h->seenGeneration;
  for (;;) {
    pool.wake.wait(guard, [&] { return h->number > pool.retiring || pool.generation != seen; });
    if (h->number > pool.retiring) return;
    seen = pool.generation;
    guard.unlock();
    runjob(h);
    guard.lock();
    if (--pool.running == 0) pool.done.notify_all();
  }
}

}  // namespace

i32 setsearchthreads(i32 count) {
  if (count < 1) count = 1;
  if (count > maxSearchThreads) count = maxSearchThreads;
  const i32 wanted = count - 1;
  if (wanted < pool.count) {
    {
      std::lock_guard<std::mutex> guard(pool.lock);
      pool.retiring = wanted;
    }
    pool.wake.notify_all();
    for (i32 i = wanted; i < pool.count; ++i) pool.helpers[i].thread.join();
    pool.count = wanted;
  }
  if (wanted > pool.count) {
    std::lock_guard<std::mutex> guard(pool.lock);
    pool.retiring = wanted;
    // Ctrl-C must reach the main thread, which reads the input.
    blockinterrupt();
    for (i32 i = pool.count; i < wanted; ++i) {
      Helper* h = &pool.helpers[i];
      h->number = i + 1;
      h->seenGeneration = pool.generation;
      h->thread = std::thread(helpermain, h);
    }
    unblockinterrupt();
    pool.count = wanted;
  }
  return pool.count + 1;
}

i32 searchthreads() { return pool.count + 1; }

void starthelpers(const SearchRequest& main, const Position* pos, i32 side, const MoveList* moves,
                  i32 lastIndex, const GameHistory* history) {
  if (pool.count == 0) return;
  // A search to a fixed depth (no clock, a depth below the deepest, no
  // pondering, one best line) ends when any thread has finished it; with
  // several best lines the main search ranks them all itself.
  const bool fixedDepth = main.moveTimeBudget <= 0 && main.depthSetting < maxDepthEighths &&
                          main.ponderCredit != ponderSearch && main.multiPv == 1;
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    for (i32 i = 0; i < pool.count; ++i) {
      Helper* h = &pool.helpers[i];
      h->position = *pos;
      h->side = side;
      h->lastIndex = lastIndex;
      for (i32 m = 0; m <= lastIndex; ++m) h->moves[m] = (*moves)[m];
      h->history = *history;
      h->request = main;
      h->request.output = SearchOutput::silent;
      h->request.bookEnabled = 0;
      h->request.showPv = 0;
      h->request.ponderCredit = 0;
      h->request.hardLimit = 0;
      // No clock: a helper searches until the main thread stops it.
      h->request.moveTimeBudget = 0;
      h->request.depthSetting = maxDepthEighths;
      h->request.firstIteration = firstiteration(h->number, fixedDepth, main.depthSetting);
      h->request.helper = h->number;
      h->request.fixedTime = 0;
      h->request.nodeLimit = 0;
      h->request.multiPv = 1;
      h->nodes.store(0, std::memory_order_relaxed);
      h->finished.store(noFinishedIteration, std::memory_order_relaxed);
    }
    pool.fixedDepth = fixedDepth;
    pool.target = fixedDepth ? main.depthSetting - onePly : maxDepthEighths + onePly;
    pool.targetReached.store(0, std::memory_order_relaxed);
    pool.stop.store(0, std::memory_order_relaxed);
    pool.running = pool.count;
    ++pool.generation;
  }
  pool.wake.notify_all();
}

void stophelpers() {
  if (pool.count == 0) return;
  pool.stop.store(1, std::memory_order_relaxed);
  std::unique_lock<std::mutex> guard(pool.lock);
  pool.done.wait(guard, [] { return pool.running == 0; });
}

void publishiteration(i32 depth, i32 choice) {
  ownHelper->finished.store(packiteration(depth, choice), std::memory_order_relaxed);
  if (depth >= pool.target) pool.targetReached.store(1, std::memory_order_relaxed);
}

void publishmaindepth(i32 depth) { pool.mainDepth.store(depth, std::memory_order_relaxed); }

i32 helpernextdepth(i32 depth) {
  const i32 next = depth + onePly;
  if (pool.fixedDepth) return next;
  const i32 ahead = pool.mainDepth.load(std::memory_order_relaxed) +
                    onePly * (ownHelper->number % timedLeadPattern);
  return ahead > next ? ahead : next;
}

bool helperreachedtarget() { return pool.targetReached.load(std::memory_order_relaxed) != 0; }

bool deepesthelperiteration(i32 deeperThan, i32* depth, i32* choice) {
  bool found = false;
  for (i32 i = 0; i < pool.count; ++i) {
    const std::uint64_t packed = pool.helpers[i].finished.load(std::memory_order_relaxed);
    if (packed == noFinishedIteration) continue;
    const i32 d = static_cast<i32>(packed >> depthShift) - onePly;
    if (d <= deeperThan) continue;
    deeperThan = d;
    *depth = d;
    *choice = static_cast<i32>(packed & choiceMask);
    found = true;
  }
  return found;
}

long long helpernodes() {
  long long total = 0;
  for (i32 i = 0; i < pool.count; ++i) {
    total += pool.helpers[i].nodes.load(std::memory_order_relaxed);
  }
  return total;
}

}  // namespace talvik
