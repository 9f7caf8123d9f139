// Bakes rendered artwork into a plug-in: each input PNG (any colour type, as
// the SVG renderer writes it) is re-encoded as 8-bit RGB, flattened over
// black where it has alpha, or as 8-bit RGBA when asked to keep its alpha; the
// results are written as PNG files for people to look at and as one C++
// source and header pair for the bundle.
//
// usage: ArtworkBaker <outDir> <namespace> <name>=<input.png>[:rgba] ...

#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Decoded pixels as libpng's simplified API returns them for PNG_FORMAT_RGBA: width times height
// pixels of four bytes (red, green, blue, alpha), with rows packed one after another and no
// padding.
struct Image
{
    png_uint_32 width = 0, height = 0;
    std::vector<png_byte> rgba;
};

// Returns false when libpng cannot open the file or cannot decode it; on success the image holds
// 8-bit RGBA whatever colour type and bit depth the file had.
bool readPng (const std::string& path, Image& image)
{
    png_image reader {};
    reader.version = PNG_IMAGE_VERSION;

    if (! png_image_begin_read_from_file (&reader, path.c_str()))
        return false;

    // The format has to be set before PNG_IMAGE_SIZE, because that macro sizes the buffer from
    // width, height and format: four bytes a pixel here.
    reader.format = PNG_FORMAT_RGBA;
    image.width = reader.width;
    image.height = reader.height;
    image.rgba.resize (PNG_IMAGE_SIZE (reader));

    return png_image_finish_read (&reader, nullptr, image.rgba.data(), 0, nullptr) != 0;
}

// Turns RGBA pixels into a PNG in memory, as RGBA or as alpha-flattened RGB; returns false if
// libpng cannot encode it.
bool encodePng (const Image& image, bool keepAlpha, std::vector<png_byte>& out)
{
    const int channels = keepAlpha ? 4 : 3;
    std::vector<png_byte> pixels (static_cast<size_t> (image.width) * image.height * channels);

    for (size_t i = 0, n = static_cast<size_t> (image.width) * image.height; i < n; ++i)
    {
        const auto* src = &image.rgba[i * 4];
        auto* dst = &pixels[i * channels];

        if (keepAlpha)
        {
            for (int c = 0; c < 4; ++c)
                dst[c] = src[c];
        }
        else
        {
            // Flattening over black multiplies each colour by alpha/255, and adding 127 before the
            // integer division rounds to nearest. For example, red 200 at alpha 128 gives (25600 +
            // 127) / 255 = 100, an opaque 255 stays 255, and a fully transparent pixel becomes 0.
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<png_byte> ((src[c] * src[3] + 127) / 255);
        }
    }

    png_image writer {};
    writer.version = PNG_IMAGE_VERSION;
    writer.width = image.width;
    writer.height = image.height;
    writer.format = keepAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;

    png_alloc_size_t size = 0;

    // The first call has a null buffer and only reports the encoded size. The second call then
    // writes into a vector of exactly that size. A row stride of 0 means the rows are packed.
    if (! png_image_write_to_memory (&writer, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return false;

    out.resize (size);
    return png_image_write_to_memory (&writer, out.data(), &size, 0, pixels.data(), 0, nullptr) != 0;
}

bool writeFile (const std::string& path, const std::string& text)
{
    // Binary mode keeps the PNG bytes unchanged. The stream's state after writing is the result,
    // so a file that cannot be opened also gives false.
    std::ofstream file (path, std::ios::binary);
    file << text;
    return static_cast<bool> (file);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: ArtworkBaker <outDir> <namespace> <name>=<input.png>[:rgba] ...\n");
        return 2;
    }

    const std::string outDir = argv[1];
    const std::string nameSpace = argv[2];

    std::ostringstream header, source;
    header << "#pragma once\n\nnamespace " << nameSpace << "\n{\n";
    source << "#include \"" << nameSpace << ".h\"\n\nnamespace " << nameSpace << "\n{\n";

    for (int i = 3; i < argc; ++i)
    {
        std::string arg = argv[i];
        // The split is at the first '=', so a name never contains '=' but the path part may.
        const auto equals = arg.find ('=');

        if (equals == std::string::npos)
        {
            std::fprintf (stderr, "ArtworkBaker: expected name=file, got %s\n", arg.c_str());
            return 2;
        }

        const auto name = arg.substr (0, equals);
        auto input = arg.substr (equals + 1);
        bool keepAlpha = false;

        // A trailing ":rgba" asks to keep alpha and is cut off before the path is read. For
        // example, "logo=art/logo.png:rgba" gives name "logo", path "art/logo.png" and keepAlpha.
        // Because the size must be over 5, a file part that is only ":rgba" is kept as a path.
        if (input.size() > 5 && input.compare (input.size() - 5, 5, ":rgba") == 0)
        {
            keepAlpha = true;
            input.resize (input.size() - 5);
        }

        Image image;
        std::vector<png_byte> encoded;

        if (! readPng (input, image) || ! encodePng (image, keepAlpha, encoded))
        {
            std::fprintf (stderr, "ArtworkBaker: cannot convert %s\n", input.c_str());
            // Any failure returns before the header and source are written, but PNG files written
            // for earlier arguments stay in outDir.
            return 1;
        }

        if (! writeFile (outDir + "/" + name + ".png", std::string (encoded.begin(), encoded.end())))
            return 1;

        // For each image the header declares a char pointer under the argument's name and its byte
        // count under the name plus "Size".
        header << "    extern const char* " << name << ";\n"
               << "    const int " << name << "Size = " << encoded.size() << ";\n";

        source << "    static const unsigned char " << name << "_data[] = {";

        // Bytes are written as decimal numbers, 24 to a line, each followed by a comma, inside a
        // static array that the named pointer then points at.
        for (size_t b = 0; b < encoded.size(); ++b)
            source << (b % 24 == 0 ? "\n        " : "") << static_cast<unsigned> (encoded[b]) << ',';

        source << "\n    };\n    const char* " << name << " = reinterpret_cast<const char*> (" << name << "_data);\n\n";
    }

    header << "}\n";
    source << "}\n";

    // Both generated files take their names from the namespace argument; the exit status is 1 if
    // either cannot be written.
    return writeFile (outDir + "/" + nameSpace + ".h", header.str())
               && writeFile (outDir + "/" + nameSpace + ".cpp", source.str())
           ? 0 : 1;
}
