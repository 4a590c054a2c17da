#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../blocks/BlockTestSupport.h"
#include "platform/host/offscreen/ManualRunLoop.h"
#include "platform/notify/NotificationCenter.h"

// A random walk over two top-level row containers of line and sine blocks in one document window: edits with and
// without animation, drags that hide, show, move and copy blocks, and bursts of undo and redo, with the manual clock
// moved on by random amounts between the steps. Whenever everything has come to rest it checks the rows, that undo
// and redo brought back exactly what stood at that point of the history before, and, across every move of the
// clock, that nothing animates a block that lies in no container. The same seed makes the same walk.
class ContainerWalk {
public:
    explicit ContainerWalk(uint32_t seed);
    ContainerWalk(ContainerWalk const&) = delete;
    ContainerWalk& operator=(ContainerWalk const&) = delete;

    // The first fault found within that many steps, or nothing.
    std::string run(int steps);

private:
    // What undo and redo must bring back of a block, and what the walk never changes (selection) or changes only
    // while a drag runs (hidden).
    struct BlockState {
        BTBlock const* block;
        float width;
        float minWidth;
        int32_t position;
        bool flipped;
        bool selected;
        bool hidden;
        bool operator==(BlockState const&) const = default;
    };
    using Snapshot = std::vector<std::vector<BlockState>>;
    using Step = void (ContainerWalk::*)();

    uint32_t below(std::size_t n) { return static_cast<uint32_t>(_random() % n); }
    bool chance(uint32_t percent) { return below(100) < percent; }
    Animate animate() { return chance(50) ? Animate::Yes : Animate::No; }
    float randomWidth(float upTo) { return float(below(std::size_t(upTo * 100))) / 100.0f; }
    RowContainer& anyContainer() { return *_containers[below(_containers.size())]; }
    uint32_t anyIndex(RowContainer& container) { return below(container.blocks().size() + 2); }
    static BlockList userBlocks(BlockList blocks);
    std::shared_ptr<BTBlock> anyVisibleBlock();
    BlockList anyRun(RowContainer& container);
    std::shared_ptr<BTBlock> newBlock();
    std::shared_ptr<BTBlock> looseOrNewBlock();

    // Runs a user action as one event; a recorded step becomes the top of the history.
    template <typename F> void act(F f);
    void changeWidth();
    void raiseMinimumWidth();
    void changePosition();
    void flip();
    void remove();
    void insert();
    void move();
    void replaceAll();
    void shareWidth();
    void drag();
    RowContainer* hover(BlockList const& dragged, RowContainer* over);
    void drop(BlockList const& dragged, RowContainer& over);
    void undoOrRedoBurst();

    void advanceClock();
    bool isAtRest() const;
    Snapshot snapshot() const;
    void checkAtRest();
    void checkHistory();
    static std::string describe(BlockState const& state);
    void fail(std::string const& what);

    std::mt19937 _random;
    platform::ManualRunLoop _loop;
    Workspace _workspace;
    std::vector<std::shared_ptr<RowContainer>> _containers;
    BlockList _madeBlocks;
    // What stood at each point of the history when it was last at rest there; known once seen.
    std::vector<std::optional<Snapshot>> _history {1};
    std::size_t _undoable = 0;
    std::size_t _redoable = 0;
    int _closedGroups = 0;
    platform::NotificationCenter::Observation _groupClosings;
    int _step = 0;
    std::string _failure;
};
