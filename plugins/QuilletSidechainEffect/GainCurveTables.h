#pragma once

// The seven gain curves as 16-bit stereo WAV files of 44,100 frames, drawn by
// tools/gain_curves/gain_curves.py and compiled in by the build.
namespace BinaryData
{
extern const unsigned char temp_binary_data_2[]; // Classic
extern const int temp_binary_data_2Size;
extern const unsigned char temp_binary_data_5[]; // Punch
extern const int temp_binary_data_5Size;
extern const unsigned char temp_binary_data_6[]; // Quick
extern const int temp_binary_data_6Size;
extern const unsigned char temp_binary_data_7[]; // Short
extern const int temp_binary_data_7Size;
extern const unsigned char temp_binary_data_8[]; // Shorter
extern const int temp_binary_data_8Size;
extern const unsigned char temp_binary_data_9[]; // Tight
extern const int temp_binary_data_9Size;
extern const unsigned char temp_binary_data_10[]; // Tighter
extern const int temp_binary_data_10Size;
} // namespace BinaryData
