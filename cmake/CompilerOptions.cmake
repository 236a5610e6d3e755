# Warnings everywhere; warnings become errors in CI (CI=true in the
# environment) or when asked for.
if(DEFINED ENV{CI})
    set(_ravelox_werror_default ON)
else()
    set(_ravelox_werror_default OFF)
endif()
option(RAVELOX_WERROR "Treat warnings as errors" ${_ravelox_werror_default})
option(RAVELOX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(RAVELOX_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(RAVELOX_SANITIZE AND RAVELOX_SANITIZE_THREAD)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
endif()
# Whether any sanitizer runtime is linked in, whichever it is.
if(RAVELOX_SANITIZE OR RAVELOX_SANITIZE_THREAD)
    set(RAVELOX_SANITIZED ON)
else()
    set(RAVELOX_SANITIZED OFF)
endif()

add_compile_options(-Wall -Wextra -Wpedantic)
if(RAVELOX_WERROR)
    add_compile_options(-Werror)
endif()

if(RAVELOX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(RAVELOX_SANITIZE_THREAD)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Hardening of the Linux binaries, as Debian builds its packages:
# position-independent executables, the relocations made read-only after
# start-up with every symbol bound at once, and checked variants of the C
# library's buffer calls wherever the optimizer knows a buffer's size (which
# needs optimization, so not in Debug). The Windows DLL keeps its own link.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_link_options(-Wl,-z,relro -Wl,-z,now)
    set(_ravelox_optimized "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    add_compile_options("$<${_ravelox_optimized}:-U_FORTIFY_SOURCE>"
                        "$<${_ravelox_optimized}:-D_FORTIFY_SOURCE=2>")
endif()
