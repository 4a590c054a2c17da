/*
 * Translates between libsndfile's numeric format codes and the framework's descriptions of file
 * types and sample formats. majors() and subtypes() ask the library what it offers; type() and
 * format() turn those codes into descriptions, using the tables first for identifiers and the
 * library's names where a table has no entry. subtypeOfLinearPCM() goes the other way, for linear
 * PCM. The tables are constant, so the functions share no changing state.
 */
#include "platform/audio/sndfile/SndfileFormats.h"

#include <sndfile.h>

#include <algorithm>
#include <array>

namespace platform {

namespace {

using Description = AudioStreamBasicDescription;

// clang-format off
struct TypeEntry { int major; std::string_view typeID; std::vector<std::string> extensions; };
// Codes as the classic audio file interfaces have them where they have one, and the extensions that users know
// the files by, the library's own first (but an MPEG file that can be written holds layer III: an MP3).
std::array<TypeEntry, 26> const typeTable {{
    {SF_FORMAT_AIFF, "AIFF", {"aiff", "aif"}}, {SF_FORMAT_AU, "NeXT", {"au", "snd"}}, {SF_FORMAT_AVR, "AVR ", {"avr"}},
    {SF_FORMAT_CAF, "caff", {"caf"}},         {SF_FORMAT_FLAC, "flac", {"flac"}},     {SF_FORMAT_HTK, "HTK ", {"htk"}},
    {SF_FORMAT_SVX, "8SVX", {"iff", "svx"}},  {SF_FORMAT_MAT4, "MAT4", {"mat"}},      {SF_FORMAT_MAT5, "MAT5", {"mat"}},
    {SF_FORMAT_MPC2K, "MPC ", {"mpc"}},       {SF_FORMAT_MPEG, "MPG3", {"mp3", "m1a"}},
    {SF_FORMAT_OGG, "Ogg ", {"oga", "ogg"}},  {SF_FORMAT_PAF, "PAF ", {"paf"}},       {SF_FORMAT_PVF, "PVF ", {"pvf"}},
    {SF_FORMAT_RAW, "RAW ", {"raw", "pcm"}},  {SF_FORMAT_RF64, "RF64", {"rf64", "wav"}},
    {SF_FORMAT_SD2, "Sd2f", {"sd2"}},         {SF_FORMAT_SDS, "SDS ", {"sds"}},       {SF_FORMAT_IRCAM, "IRCM", {"sf"}},
    {SF_FORMAT_VOC, "VOC ", {"voc"}},         {SF_FORMAT_W64, "W64f", {"w64"}},
    {SF_FORMAT_WAV, "WAVE", {"wav", "wave"}}, {SF_FORMAT_NIST, "NIST", {"wav", "sph"}},
    {SF_FORMAT_WAVEX, "WAVX", {"wav", "wave"}}, {SF_FORMAT_WVE, "WVE ", {"wve"}},     {SF_FORMAT_XI, "XI  ", {"xi"}},
}};

// The codings' codes and the sample size they keep exactly (0 for lossy ones); linear PCM is described apart.
struct CodingEntry { int subtype; std::string_view formatID; uint32_t bits; };
// An identifier doesn't always lead back to one coding: both G.723 entries are "g723" with 0 bits.
// The subtype that format() stores in the encoding keeps them apart.
std::array<CodingEntry, 26> const codingTable {{
    {SF_FORMAT_ULAW, "ulaw", 0},      {SF_FORMAT_ALAW, "alaw", 0},      {SF_FORMAT_IMA_ADPCM, "ima4", 0},
    {SF_FORMAT_MS_ADPCM, "msad", 0},  {SF_FORMAT_GSM610, "gsm ", 0},    {SF_FORMAT_G721_32, "g721", 0},
    {SF_FORMAT_G723_24, "g723", 0},   {SF_FORMAT_G723_40, "g723", 0},   {SF_FORMAT_DWVW_12, "dwvw", 12},
    {SF_FORMAT_DWVW_16, "dwvw", 16},  {SF_FORMAT_DWVW_24, "dwvw", 24},  {SF_FORMAT_VOX_ADPCM, "vox ", 0},
    {SF_FORMAT_NMS_ADPCM_16, "nms ", 0}, {SF_FORMAT_NMS_ADPCM_24, "nms ", 0}, {SF_FORMAT_NMS_ADPCM_32, "nms ", 0},
    {SF_FORMAT_DPCM_16, "dpcm", 16},  {SF_FORMAT_DPCM_8, "dpcm", 8},    {SF_FORMAT_VORBIS, "vorb", 0},
    {SF_FORMAT_OPUS, "opus", 0},      {SF_FORMAT_MPEG_LAYER_I, ".mp1", 0}, {SF_FORMAT_MPEG_LAYER_II, ".mp2", 0},
    {SF_FORMAT_MPEG_LAYER_III, ".mp3", 0}, {SF_FORMAT_ALAC_16, "alac", 16}, {SF_FORMAT_ALAC_20, "alac", 20},
    {SF_FORMAT_ALAC_24, "alac", 24},  {SF_FORMAT_ALAC_32, "alac", 32},
}};

struct LinearEntry { int subtype; uint32_t bits; uint32_t flags; };
// Size and flags together tell the entries apart: 8 bits may be signed or unsigned, 32 bits
// integer or float. The packed flag is left out here; format() adds it and subtypeOfLinearPCM()
// ignores it.
std::array<LinearEntry, 7> const linearTable {{
    {SF_FORMAT_PCM_S8, 8, Description::isSignedIntegerFlag},  {SF_FORMAT_PCM_16, 16, Description::isSignedIntegerFlag},
    {SF_FORMAT_PCM_24, 24, Description::isSignedIntegerFlag}, {SF_FORMAT_PCM_32, 32, Description::isSignedIntegerFlag},
    {SF_FORMAT_PCM_U8, 8, 0},                                 {SF_FORMAT_FLOAT, 32, Description::isFloatFlag},
    {SF_FORMAT_DOUBLE, 64, Description::isFloatFlag},
}};
// clang-format on

constexpr uint32_t linearFlagsMask
    = Description::isFloatFlag | Description::isSignedIntegerFlag | Description::isPackedFlag;

// A code for a kind that a newer library brings and our tables don't know yet: its name's first letters.
uint32_t codeOfName(std::string const& name)
{
    // The added spaces fill up short names, so "AB" gives "AB  " and an empty name gives four
    // spaces.
    return fourCharCode((name + "    ").substr(0, 4));
}

SF_FORMAT_INFO formatInfo(int command, int index)
{
    SF_FORMAT_INFO info {};
    // The field works both ways: the index goes in, and the library replaces it with the format's
    // code. No open file is needed, hence the null handle in these commands.
    info.format = index;
    sf_command(nullptr, command, &info, sizeof info);
    return info;
}

std::vector<int> codes(int countCommand, int infoCommand)
{
    // The count stays 0 if the library doesn't set it, and the list is then empty.
    int count = 0;
    sf_command(nullptr, countCommand, &count, sizeof count);
    std::vector<int> result;
    for (int i = 0; i < count; ++i)
        result.push_back(formatInfo(infoCommand, i).format);
    return result;
}

SF_FORMAT_INFO infoOfCode(int code)
{
    // Here the field takes a code, not an index. The name and extension start as null and remain
    // so for a code the library can't describe.
    SF_FORMAT_INFO info {};
    info.format = code;
    sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info);
    return info;
}

std::string textOf(char const* text)
{
    // Building a string from a null pointer is undefined, so a missing text becomes an empty one.
    return text ? text : "";
}

} // namespace

std::vector<int> SndfileFormats::majors()
{
    return codes(SFC_GET_FORMAT_MAJOR_COUNT, SFC_GET_FORMAT_MAJOR);
}

std::vector<int> SndfileFormats::subtypes()
{
    return codes(SFC_GET_FORMAT_SUBTYPE_COUNT, SFC_GET_FORMAT_SUBTYPE);
}

std::string SndfileFormats::subtypeName(int subtype)
{
    // Subtype 0 means no coding and gets an empty name without asking the library.
    return subtype ? textOf(infoOfCode(subtype).name) : std::string();
}

AudioFormat SndfileFormats::format(int major, int subtype)
{
    AudioFormat format;
    format._encoding = subtype;
    format._name = subtypeName(subtype);
    auto& description = format._description;
    // Linear sample types are looked up before the other codings, because a FLAC file's subtype is
    // also one of the PCM ones.
    auto linear = std::find_if(linearTable.begin(), linearTable.end(), [&](auto& e) { return e.subtype == subtype; });
    if (linear != linearTable.end()) {
        // A lossless coding of PCM samples is known by the coding, and keeps their size.
        bool const coded = major == SF_FORMAT_FLAC;
        // 16-bit PCM in a WAV file becomes linear PCM with the signed and packed flags and 1 frame
        // a packet. In a FLAC file the same subtype becomes "flac" with no flags and 0 frames a
        // packet; both say 16 bits.
        description.formatID = coded ? fourCharCode("flac") : AudioFormat::linearPCM;
        description.formatFlags = coded ? 0 : linear->flags | Description::isPackedFlag;
        description.framesPerPacket = coded ? 0 : 1;
        description.bitsPerChannel = linear->bits;
    } else {
        auto coding
            = std::find_if(codingTable.begin(), codingTable.end(), [&](auto& e) { return e.subtype == subtype; });
        bool const known = coding != codingTable.end();
        // A coding that the table doesn't know gets a code made from its name, and 0 bits, as the
        // lossy ones have.
        description.formatID = known ? fourCharCode(coding->formatID) : codeOfName(format._name);
        description.bitsPerChannel = known ? coding->bits : 0;
    }
    // This is the default; withKeepsSamplesBeyondFullScale() sets it otherwise where a caller
    // knows better.
    format._keepsSamplesBeyondFullScale = format.isFloat();
    return format;
}

AudioFormat SndfileFormats::withKeepsSamplesBeyondFullScale(AudioFormat format, bool keeps)
{
    // The format came by value, so the caller's own is not changed.
    format._keepsSamplesBeyondFullScale = keeps;
    return format;
}

int SndfileFormats::subtypeOfLinearPCM(AudioStreamBasicDescription const& description)
{
    // 0 is the answer for "no such subtype", here and when the table has no match.
    if (description.formatID != AudioFormat::linearPCM)
        return 0;
    // Just the float and signed flags are compared. 16 bits, signed and packed, finds
    // SF_FORMAT_PCM_16; 8 bits without flags finds SF_FORMAT_PCM_U8; 20 bits finds nothing.
    auto flags = description.formatFlags & linearFlagsMask & ~Description::isPackedFlag;
    auto found = std::find_if(linearTable.begin(), linearTable.end(),
        [&](auto& e) { return e.bits == description.bitsPerChannel && e.flags == flags; });
    return found == linearTable.end() ? 0 : found->subtype;
}

AudioFileType SndfileFormats::type(int major, std::vector<AudioFormat> formats)
{
    AudioFileType type;
    auto const info = infoOfCode(major);
    type._major = major;
    type._name = textOf(info.name);
    // The library's single extension stands unless the table has an entry, whose list then
    // replaces it whole.
    type._extensions = {textOf(info.extension)};
    type._formats = std::move(formats);
    auto entry = std::find_if(typeTable.begin(), typeTable.end(), [&](auto& e) { return e.major == major; });
    if (entry == typeTable.end()) {
        // This uses the name set above, so the name has to be filled in first.
        type._typeID = codeOfName(type._name);
    } else {
        type._typeID = fourCharCode(entry->typeID);
        type._extensions = entry->extensions;
    }
    return type;
}

} // namespace platform
