# The one place that sets the compiler options of every target.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(MAROVANE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
# On in every preset, so that a warning stops the build there; a build configured by hand with
# another compiler, whose new warnings nobody has seen yet, still builds.
if(MAROVANE_WERROR)
    list(APPEND MAROVANE_WARNINGS -Werror)
endif()

if(MAROVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(MAROVANE_FUZZ)
    # Libraries get coverage instrumentation; fuzz targets add the libFuzzer main themselves.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

function(marovane_target target)
    target_compile_options(${target} PRIVATE ${MAROVANE_WARNINGS})
endfunction()

# The hardening Debian builds its packages with; the sanitizers and the fuzzer check more than
# it does, so their builds go without it.
if(NOT MAROVANE_SANITIZE AND NOT MAROVANE_FUZZ)
    add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    add_link_options(-Wl,-z,relro,-z,now)
endif()
