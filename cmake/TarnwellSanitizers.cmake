# Sanitizer flags go on every target, JUCE's modules included, so that the
# instrumented build sees all of the code that touches shared state.
if(TARNWELL_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=thread)
elseif(TARNWELL_SANITIZER STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
elseif(NOT TARNWELL_SANITIZER STREQUAL "")
    message(FATAL_ERROR "TARNWELL_SANITIZER must be thread, address or empty")
endif()
