#include "synthesis/BTSynthesizer.h"

std::string BTSynthesizer::description() const
{
    return "<" + std::string(className()) + " sample:" + std::to_string(sampleTime()) + " in "
        + std::to_string(sampleCount()) + ">";
}
