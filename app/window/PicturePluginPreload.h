// Loads the image plugins that the first frame's pictures take (GIF for the
// buttons, ICO for the exit button's door) on a thread of its own while the
// window is built: the toolkit's list of image plugins, read from their
// files, and the two libraries, which the first paint would otherwise load
// on the window's thread. The pictures themselves are still read where they
// are drawn, by the same plugins.
#pragma once

#include <thread>

class PicturePluginPreload {
public:
    // Once the application exists: the list takes its plugin folders then.
    PicturePluginPreload();
    ~PicturePluginPreload();
    PicturePluginPreload(const PicturePluginPreload &) = delete;
    PicturePluginPreload &operator=(const PicturePluginPreload &) = delete;

private:
    std::thread loading_;
};
