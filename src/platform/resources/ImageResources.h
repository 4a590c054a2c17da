#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

class Image;

// The images known by name: those named by the program (Image::setName) and the image files among the
// application's resources, which are loaded and named on first request. Main thread only.
class ImageResources {
public:
    // The image known by `name`; otherwise the resource image file of that name, loaded, named after the
    // file and kept from then on; none when there is no such file or it is not a valid image.
    static std::shared_ptr<Image> imageNamed(std::string const& name);
    // The path of the image file of that name among the resources (images/<name>.png).
    static std::optional<std::string> pathForImageResource(std::string const& name);

    // Used by Image::setName. Registering answers false when another image has the name.
    static bool registerImage(std::string const& name, std::shared_ptr<Image> image);
    static void unregisterImage(std::string const& name);
};

} // namespace platform
