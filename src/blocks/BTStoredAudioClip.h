#pragma once

#include <memory>

#include "platform/archive/Archivable.h"

class BTAudioClip;

// The samples of a sound as older project files keep them beside its recipe, under "audioClip": the sampling rate
// and the samples as doubles in native byte order. The program reads them and never writes them; tests write them
// to make such files.
class BTStoredAudioClip final : public platform::Archivable {
public:
    static constexpr char const* className = "BTAudioClip";

    explicit BTStoredAudioClip(std::shared_ptr<BTAudioClip> clip)
        : _clip(std::move(clip))
    {
    }
    std::shared_ptr<BTAudioClip> const& clip() const { return _clip; }

    std::vector<std::string> archiveClassChain() const override;
    void encode(platform::KeyedArchiver& archiver) const override;

private:
    std::shared_ptr<BTAudioClip> _clip;
};
