/*
 * Finds images by name in a registry first, then among the resource files. A loaded file enters
 * the registry by being given a name, since Image::setName registers it, and later requests then
 * share the same image.
 */
#include "platform/resources/ImageResources.h"

#include "platform/graphics/Image.h"
#include "platform/resources/Resources.h"

#include <filesystem>
#include <map>

namespace platform {

namespace {

// Named images live as long as the program (or until they give up their name).
std::map<std::string, std::shared_ptr<Image>>& registry()
{
    static std::map<std::string, std::shared_ptr<Image>> images;
    return images;
}

} // namespace

std::shared_ptr<Image> ImageResources::imageNamed(std::string const& name)
{
    if (auto known = registry().find(name); known != registry().end())
        return known->second;
    auto path = pathForImageResource(name);
    if (!path)
        return nullptr;
    auto image = Image::imageWithContentsOfFile(*path);
    // Failures are not remembered, so the next request tries the file again.
    if (!image || !image->isValid())
        return nullptr;
    // An image that already has a name keeps it.
    if (image->name().empty())
        image->setName(std::filesystem::path(*path).stem().string());
    return image;
}

std::optional<std::string> ImageResources::pathForImageResource(std::string const& name)
{
    return Resources::pathForResource(name, "png", "images");
}

bool ImageResources::registerImage(std::string const& name, std::shared_ptr<Image> image)
{
    auto [place, inserted] = registry().try_emplace(name, image);
    // An existing entry is never replaced; registering the same image again under its name still
    // succeeds.
    return inserted || place->second == image;
}

void ImageResources::unregisterImage(std::string const& name)
{
    registry().erase(name);
}

} // namespace platform
