/*
 * Walks two row containers through random edits, drags and undo or redo bursts, and reports the
 * first broken rule as text. Each step ends with a random advance of the clock, so later edits may
 * meet animations that are still running. Edits go through act, which watches for closed undo
 * groups and keeps a history of its own beside the undo manager's. When no animator runs,
 * checkAtRest examines the rows and compares their blocks with the snapshot kept for that history
 * point.
 */
#include "ContainerWalk.h"

#include <algorithm>
#include <sstream>

#include "animation/BTAnimator.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BlockList.h"
#include "containers/BTDummyBlock.h"
#include "platform/undo/UndoManager.h"

using platform::Rect;

// The observer counts closed undo groups for act. Its initialiser uses _workspace, so _workspace
// must be declared before _groupClosings. The first blocks are added with registration paused, so
// the walk starts with nothing to undo.
ContainerWalk::ContainerWalk(uint32_t seed)
    : _random(seed)
    , _groupClosings(platform::NotificationCenter::defaultCenter().addObserver(
          platform::UndoManager::didCloseUndoGroupNotification, &_workspace.undo(),
          [this](auto const&) { ++_closedGroups; }))
{
    _containers = {_workspace.container, RowContainer::make(Rect(0, 300, 20, 60))};
    _workspace.window->contentView()->addSubview(_containers[1]);
    platform::UndoRegistrationPause pause(&_workspace.undo());
    for (auto const& container : _containers) {
        for (int i = 0; i < 4; ++i) {
            auto block = newBlock();
            block->setSelected(chance(30)); // selection is no edit of the walk: it must stay as it is
            container->addBlock(block);
        }
    }
}

// Returns an empty string when no rule was broken, otherwise the first failure, which also ends
// the walk.
std::string ContainerWalk::run(int steps)
{
    // drag and undoOrRedoBurst are listed twice so that they are drawn twice as often as the
    // others, 2 chances in 13 each.
    static constexpr Step edits[] = {&ContainerWalk::changeWidth, &ContainerWalk::raiseMinimumWidth,
        &ContainerWalk::changePosition, &ContainerWalk::flip, &ContainerWalk::remove, &ContainerWalk::insert,
        &ContainerWalk::move, &ContainerWalk::replaceAll, &ContainerWalk::shareWidth, &ContainerWalk::drag,
        &ContainerWalk::drag, &ContainerWalk::undoOrRedoBurst, &ContainerWalk::undoOrRedoBurst};
    for (_step = 0; _step < steps && _failure.empty(); ++_step) {
        (this->*edits[below(std::size(edits))])();
        advanceClock();
        if (chance(40))
            _loop.advanceFrames(15);
        // While something still moves, hidden blocks and shrinking placeholders are allowed, so
        // the checks wait for a step that ends at rest.
        if (isAtRest())
            checkAtRest();
    }
    return _failure;
}

// The blocks the user can take hold of: a placeholder still shrinking away from an earlier drag is not one of them.
BlockList ContainerWalk::userBlocks(BlockList blocks)
{
    // The list was passed by value, so the filtering leaves the container's blocks alone.
    std::erase_if(blocks, [](auto const& block) { return dynamic_cast<BTDummyBlock const*>(block.get()); });
    return blocks;
}

std::shared_ptr<BTBlock> ContainerWalk::anyVisibleBlock()
{
    auto& first = anyContainer();
    auto blocks = userBlocks(first.blocks());
    // Falls back on the other container, so the result is null only when neither has a visible
    // user block.
    if (blocks.empty())
        blocks = userBlocks((&first == _containers[0].get() ? _containers[1] : _containers[0])->blocks());
    return blocks.empty() ? nullptr : blocks[below(blocks.size())];
}

// One to three neighbours among the visible blocks, or none in an empty container.
BlockList ContainerWalk::anyRun(RowContainer& container)
{
    auto blocks = userBlocks(container.blocks());
    if (blocks.empty())
        return {};
    std::size_t first = below(blocks.size());
    // The run is cut off at the end of the row: with 5 blocks, first 4 and a wish for 3, the count
    // is min(3, 5 - 4) = 1.
    std::size_t count = std::min<std::size_t>(1 + below(3), blocks.size() - first);
    return BlockList(blocks.begin() + std::ptrdiff_t(first), blocks.begin() + std::ptrdiff_t(first + count));
}

std::shared_ptr<BTBlock> ContainerWalk::newBlock()
{
    std::shared_ptr<BTBlock> block;
    if (chance(50))
        block = BTLineBlock::make();
    else
        block = BTSineBlock::make();
    block->setWidth(randomWidth(120));
    // Keeps the block alive after it leaves its container. looseOrNewBlock and advanceClock find
    // it here, and the plain pointers in the snapshots stay valid.
    _madeBlocks.push_back(block);
    return block;
}

// A block that was taken out earlier and waits for undo, now and then; a new one otherwise.
std::shared_ptr<BTBlock> ContainerWalk::looseOrNewBlock()
{
    BlockList loose;
    std::copy_if(_madeBlocks.begin(), _madeBlocks.end(), std::back_inserter(loose),
        [](auto const& block) { return !block->superview(); });
    if (!loose.empty() && chance(40))
        return loose[below(loose.size())];
    return newBlock();
}

// Runs one edit and takes note of it if an undo group closed meanwhile; an edit that changes
// nothing leaves the history as it was. One point is added however many groups close, so an edit
// must make a single group. Undo and redo must not come through here, because they would count as
// new edits.
template <typename F> void ContainerWalk::act(F f)
{
    int closed = _closedGroups;
    _workspace.act(f);
    if (_closedGroups == closed)
        return;
    // A new edit drops the points that redo could have reached. With _undoable 3 and _redoable 2
    // there are points 0 to 5: 4 and 5 go, an empty point 4 is added, and _undoable becomes 4. Its
    // snapshot is filled in by checkHistory at the next rest.
    _history.resize(_undoable + 1);
    _history.emplace_back();
    ++_undoable;
    _redoable = 0;
}

void ContainerWalk::changeWidth()
{
    if (auto block = anyVisibleBlock())
        act([&] { block->setWidth(randomWidth(150)); });
}

void ContainerWalk::raiseMinimumWidth()
{
    // The new minimum, 10 to 99, may exceed the present width. The block must then widen, or
    // checkAtRest reports it.
    if (auto block = anyVisibleBlock())
        act([&] { block->setMinWidth(float(10 + below(90))); });
}

void ContainerWalk::changePosition()
{
    if (auto block = anyVisibleBlock())
        act([&] { block->setPosition(chance(50) ? BTBlock::plusHalf : BTBlock::minusHalf); });
}

void ContainerWalk::flip()
{
    if (auto block = anyVisibleBlock())
        act([&] { block->setFlipped(!block->flipped()); });
}

void ContainerWalk::remove()
{
    // The block stays in _madeBlocks, so an undo or a later insert can bring it back.
    if (auto block = anyVisibleBlock())
        act([&] { block->removeFromSuperview(); });
}

void ContainerWalk::insert()
{
    // Chosen, and if need be made, before act, so that the edit consists of the insertion alone.
    auto block = looseOrNewBlock();
    auto& container = anyContainer();
    act([&] { container.addBlock(block, anyIndex(container), animate()); });
}

// A block that stands in a container, put into one again: elsewhere in its own or into the other.
void ContainerWalk::move()
{
    auto block = anyVisibleBlock();
    auto& container = anyContainer();
    if (block)
        act([&] { container.addBlock(block, anyIndex(container), animate()); });
}

// Some of the container's own blocks in a new order, and maybe new ones among them.
void ContainerWalk::replaceAll()
{
    auto& container = anyContainer();
    BlockList blocks;
    // Blocks that are not picked are missing from the new list, so setBlocks has to take them out
    // of the container. The list may even be empty.
    for (auto const& block : userBlocks(container.blocksIncludingHidden())) {
        if (chance(70))
            blocks.push_back(block);
    }
    for (uint32_t n = below(3); n > 0; --n)
        blocks.push_back(newBlock());
    // Shuffles from the end: each place swaps with one at or before it, so a block may also stay
    // where it is.
    for (std::size_t i = blocks.size(); i > 1; --i)
        std::swap(blocks[i - 1], blocks[below(i)]);
    act([&] { container.setBlocks(blocks); });
}

void ContainerWalk::shareWidth()
{
    auto run = anyRun(anyContainer());
    if (!run.empty())
        act([&] { blocklist::setWidth(run, randomWidth(300)); });
}

// What a drag does to the containers: the dragged blocks make way (at once over their own container, or shrinking
// away), a placeholder follows the pointer from container to container, and the drag ends nowhere, with a move or
// with a copy; at its end the dragged blocks are shown at once.
void ContainerWalk::drag()
{
    auto& source = anyContainer();
    auto dragged = anyRun(source);
    // With nothing to take hold of, the step puts a block in instead, so an empty container fills
    // up again.
    if (dragged.empty())
        return insert();
    // The container that holds the placeholder, or null while there is none. drop depends on this,
    // since it dereferences the placeholder.
    RowContainer* over = nullptr;
    act([&] {
        if (chance(50)) {
            blocklist::setHidden(dragged, true, Animate::Yes);
            return;
        }
        // The index is read while the block is still visible, and layouting is off while the run
        // hides, so the placeholder can take the run's place without the neighbours closing up
        // first.
        uint32_t index = source.indexOfBlock(*dragged.front());
        source.setPreventLayouting(true);
        blocklist::setHidden(dragged, true);
        source.setPreventLayouting(false);
        source.setDummy(BTDummyBlock::make(dragged), index, Animate::No);
        over = &source;
    });
    // Up to three moves, with the clock advanced before each, so a placeholder may be moved on
    // while the last change is still animated. checkAtRest is not called during the drag, as
    // hidden blocks and placeholders are rightful here.
    for (uint32_t moves = below(4); moves > 0; --moves) {
        advanceClock();
        over = hover(dragged, over);
    }
    advanceClock();
    if (over && chance(70))
        drop(dragged, *over);
    else if (over)
        act([&] { over->setDummy(nullptr, 0, Animate::Yes); });
    // Needed after a copy, a drag that ends nowhere and a start without a placeholder; a block
    // left hidden would fail the check at rest. After a move, drop has shown the blocks already.
    act([&] { blocklist::setHidden(dragged, false, Animate::No); });
}

// The pointer goes on to a container (maybe the same): the one it leaves takes its placeholder away, and the
// placeholder moves to where the pointer now points.
RowContainer* ContainerWalk::hover(BlockList const& dragged, RowContainer* over)
{
    auto& next = anyContainer();
    act([&] {
        if (over && over != &next)
            over->setDummy(nullptr, 0, Animate::Yes);
        // One more than the number of blocks, so that the place behind the last one can be drawn
        // too.
        next.setDummy(BTDummyBlock::make(dragged), below(next.blocks().size() + 1), Animate::Yes);
    });
    return &next;
}

void ContainerWalk::drop(BlockList const& dragged, RowContainer& over)
{
    bool copies = chance(30);
    act([&] {
        // Read before the placeholder goes, since its place is where the blocks are to land.
        // insertionIndex is asked only at the end, when the placeholder and any moved blocks are
        // out of the row.
        uint32_t index = over.indexOfBlock(*over.dummyBlock());
        over.setDummy(nullptr, 0, Animate::No);
        BlockList blocks = dragged;
        if (copies) {
            blocks = blocklist::deepCopy(dragged);
            blocklist::setSelected(blocks, false);
            // Copies are not made by newBlock, so they are entered here to be kept alive and
            // watched like the rest.
            _madeBlocks.insert(_madeBlocks.end(), blocks.begin(), blocks.end());
        } else {
            blocklist::removeFromSuperview(dragged);
        }
        // The dragged blocks were hidden for the drag; they or their copies must be visible when
        // they go into the row.
        blocklist::setHidden(blocks, false);
        over.addBlocks(blocks, over.insertionIndex(index));
    });
}

// Takes one to four steps in one direction and stops early where the history ends. The clock may
// stand still between two steps, so an undo can meet the animation of the one before.
void ContainerWalk::undoOrRedoBurst()
{
    bool undoing = chance(60);
    for (uint32_t n = 1 + below(4); n > 0; --n) {
        auto& undo = _workspace.undo();
        if (undoing ? !undo.canUndo() : !undo.canRedo())
            return;
        // Goes past the walk's own act, which could take the undo for a new edit and cut off the
        // redo points. The two counters are moved by hand instead; their sum stays the same.
        _workspace.act([&] { undoing ? undo.undo() : undo.redo(); });
        _undoable += undoing ? -1 : 1;
        _redoable += undoing ? 1 : -1;
        advanceClock();
        if (isAtRest())
            checkAtRest();
    }
}

// Nothing, a few frames, or one late tick; a block in no container must not change meanwhile.
void ContainerWalk::advanceClock()
{
    // Frames are noted before the clock moves and compared after it, which catches an animation
    // that still works on a block after its removal.
    std::vector<std::pair<std::shared_ptr<BTBlock>, Rect>> loose;
    for (auto const& block : _madeBlocks) {
        if (!block->superview())
            loose.emplace_back(block, block->frame());
    }
    switch (below(3)) {
    case 0:
        break;
    case 1:
        _loop.advanceFrames(1 + int(below(6)));
        break;
    default:
        // One jump of 0 to 399 milliseconds, in place of single frames.
        _loop.advance(double(below(400)) / 1000.0);
    }
    for (auto const& [block, frame] : loose) {
        if (block->frame() != frame || block->isHidden())
            fail(block->description() + " changes outside any container");
    }
}

bool ContainerWalk::isAtRest() const
{
    return std::none_of(_containers.begin(), _containers.end(),
        [](auto const& container) { return container->animator()->isRunning(); });
}

// Takes the state of each block in row order, hidden ones included, but not its frame. Blocks are
// held as plain pointers, so a point matches only if the very same blocks are back, not equal
// ones.
ContainerWalk::Snapshot ContainerWalk::snapshot() const
{
    Snapshot shot;
    for (auto const& container : _containers) {
        auto& row = shot.emplace_back();
        for (auto const& b : container->blocksIncludingHidden())
            row.push_back(BlockState {
                b.get(), b->width(), b->minWidth(), b->position(), b->flipped(), b->isSelected(), b->isHidden()});
    }
    return shot;
}

// To be called only between drags and with no animator running. It compares whether undo and redo
// are possible, then looks at the rows, and goes on to the history only when these hold, so
// placeholders never get into a snapshot.
void ContainerWalk::checkAtRest()
{
    auto& undo = _workspace.undo();
    if (undo.canUndo() != (_undoable > 0) || undo.canRedo() != (_redoable > 0))
        return fail("the undo manager's history is not the walk's");
    for (std::size_t i = 0; i < _containers.size(); ++i) {
        auto const& container = *_containers[i];
        if (auto problem = rowProblem(container); !problem.empty())
            return fail("container " + std::to_string(i) + ": " + problem);
        for (auto const& block : container.blocksIncludingHidden()) {
            if (block->isHidden() || dynamic_cast<BTDummyBlock const*>(block.get()))
                return fail("container " + std::to_string(i) + " keeps " + block->description());
            if (block->width() < block->minWidth())
                return fail(block->description() + " is below its minimum width " + std::to_string(block->minWidth()));
        }
    }
    checkHistory();
}

std::string ContainerWalk::describe(BlockState const& state)
{
    std::ostringstream text;
    // Nine significant digits tell any two floats apart, so widths that differ in the last bit do
    // not print alike.
    text.precision(9);
    text << state.block->description() << " width " << state.width << " min " << state.minWidth << " position "
         << state.position << (state.flipped ? " flipped" : "") << (state.selected ? " selected" : "")
         << (state.hidden ? " hidden" : "");
    return text.str();
}

void ContainerWalk::checkHistory()
{
    auto now = snapshot();
    // A point is empty until the walk first rests there. That first state is stored, and later
    // visits by undo or redo must match it exactly.
    auto& known = _history[_undoable];
    if (!known) {
        known = now;
        return;
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] == (*known)[i])
            continue;
        std::ostringstream what;
        what << "container " << i << " at history point " << _undoable << " has " << now[i].size()
             << " blocks where it had " << (*known)[i].size();
        // Looks only at the places both rows have. If one row is merely longer, no difference is
        // named and the two block counts tell the story.
        for (std::size_t j = 0; j < std::min(now[i].size(), (*known)[i].size()); ++j) {
            auto const& a = now[i][j];
            auto const& b = (*known)[i][j];
            if (!(a == b)) {
                what << "; first difference at " << j << ": " << describe(a) << ", was " << describe(b);
                break;
            }
        }
        return fail(what.str());
    }
}

void ContainerWalk::fail(std::string const& what)
{
    // Later failures are often consequences of the first, so only the first is kept. Steps count
    // from 0.
    if (_failure.empty())
        _failure = "step " + std::to_string(_step) + ": " + what;
}
