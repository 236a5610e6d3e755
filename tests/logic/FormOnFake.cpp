/*
 * Routes the fake window's resizes to the form by capturing this.
 */
#include "FormOnFake.h"

FormOnFake::FormOnFake() {
    platform.setResizeHandler([this] { form.Form_Resize(); });
}
