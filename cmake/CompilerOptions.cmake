# Warnings everywhere; warnings become errors in CI (CI=true in the
# environment) or when asked for.
if(DEFINED ENV{CI})
    set(_ravelox_werror_default ON)
else()
    set(_ravelox_werror_default OFF)
endif()
option(RAVELOX_WERROR "Treat warnings as errors" ${_ravelox_werror_default})
option(RAVELOX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_compile_options(-Wall -Wextra -Wpedantic)
if(RAVELOX_WERROR)
    add_compile_options(-Werror)
endif()

if(RAVELOX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
