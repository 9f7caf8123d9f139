# Artwork is drawn as SVG and rendered at build time to the exact pixel sizes,
# then baked into a small static library with a BinaryData.h header.
#
#   tarnwell_add_artwork(<target>
#       IMAGE      <resource name> <svg> <width> <height>    # RGB, no alpha
#       IMAGE_RGBA <resource name> <svg> <width> <height>)   # keeps alpha
#
# In place of an SVG, an image can name a .json editor description: the SVG
# is then first written by tools/artwork/tarnwell_artwork.py, which draws the
# suite's shared panel, knob faces and type from it.
find_program(TARNWELL_RSVG_CONVERT rsvg-convert REQUIRED)
get_filename_component(TARNWELL_ARTWORK_GENERATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/artwork/tarnwell_artwork.py" ABSOLUTE)

function(tarnwell_add_artwork target)
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    file(MAKE_DIRECTORY "${out_dir}")

    set(rendered)
    set(baker_args)
    set(pngs)
    set(args ${ARGN})

    while(args)
        list(POP_FRONT args kind name svg width height)

        if(NOT kind MATCHES "^IMAGE(_RGBA)?$" OR NOT height)
            message(FATAL_ERROR "tarnwell_add_artwork: expected IMAGE|IMAGE_RGBA name svg width height")
        endif()

        get_filename_component(svg "${svg}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        set(raw "${out_dir}/${name}.rendered.png")

        if(svg MATCHES "\\.json$")
            find_program(TARNWELL_PYTHON3 python3 REQUIRED)
            set(description "${svg}")
            set(svg "${out_dir}/${name}.svg")
            add_custom_command(OUTPUT "${svg}"
                COMMAND "${TARNWELL_PYTHON3}" "${TARNWELL_ARTWORK_GENERATOR}" "${description}" --output "${svg}"
                DEPENDS "${description}" "${TARNWELL_ARTWORK_GENERATOR}"
                COMMENT "Drawing ${name} from ${description}"
                VERBATIM)
        endif()

        add_custom_command(OUTPUT "${raw}"
            COMMAND "${TARNWELL_RSVG_CONVERT}" --width ${width} --height ${height}
                    --output "${raw}" "${svg}"
            DEPENDS "${svg}"
            COMMENT "Rendering ${name} from ${svg}"
            VERBATIM)

        list(APPEND rendered "${raw}")
        list(APPEND pngs "${out_dir}/${name}.png")

        if(kind STREQUAL "IMAGE_RGBA")
            list(APPEND baker_args "${name}=${raw}:rgba")
        else()
            list(APPEND baker_args "${name}=${raw}")
        endif()
    endwhile()

    add_custom_command(OUTPUT "${out_dir}/BinaryData.cpp" "${out_dir}/BinaryData.h" ${pngs}
        COMMAND ArtworkBaker "${out_dir}" BinaryData ${baker_args}
        DEPENDS ArtworkBaker ${rendered}
        COMMENT "Baking artwork for ${target}"
        VERBATIM)

    add_library(${target} STATIC "${out_dir}/BinaryData.cpp")
    target_include_directories(${target} INTERFACE "${out_dir}")
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        TARNWELL_ARTWORK_DIR "${out_dir}")
endfunction()
