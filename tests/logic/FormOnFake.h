// FormMain on a fake window and engine, wired as the toolkit wires it: the
// window's Resize event runs Form_Resize.
#pragma once

#include "FakeEngine.h"
#include "FakePlatform.h"
#include "logic/FormMain.h"

struct FormOnFake {
    FakePlatform platform;
    FakeEngine engine;
    FormMain form{platform, engine};

    FormOnFake();
    FormOnFake(const FormOnFake &) = delete;
    FormOnFake &operator=(const FormOnFake &) = delete;

    // The toolkit's Load event.
    void load() { form.Form_Load(); }
};
