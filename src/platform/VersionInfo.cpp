/*
 * Finds a named section in a little-endian ELF file, takes a text block from it and looks up
 * values in that block. Reading goes from the ELF header through the section table and its name
 * table to the section's bytes, and a failure at any step gives an empty block, which callers see
 * as size 0 or false. Nothing is cached, so asking for the size and then for the block parses the
 * file twice. A lookup needs only a block already in memory.
 */
#include "VersionInfo.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "CodePage.h"
#include "StringList.h"
#include "SysUtils.h"

namespace {

// Serves both ELF classes, whose headers share field names but differ in layout, so Ehdr and Shdr
// must be of the same class. offset and size are set only when the result is true.
template <typename Ehdr, typename Shdr>
bool FindSection(std::ifstream& in, const Ehdr& eh, uint64_t& offset, uint64_t& size)
{
    // The table is read in one piece as an array of Shdr, so its entry size must match exactly,
    // and the index of the name table must lie inside that array.
    if (eh.e_shoff == 0 || eh.e_shentsize != sizeof(Shdr) || eh.e_shnum == 0 || eh.e_shstrndx >= eh.e_shnum)
        return false;
    std::vector<Shdr> sections(eh.e_shnum);
    in.seekg(static_cast<std::streamoff>(eh.e_shoff));
    if (!in.read(reinterpret_cast<char*>(sections.data()), static_cast<std::streamsize>(sections.size() * sizeof(Shdr))))
        return false;
    const Shdr& names = sections[eh.e_shstrndx];
    // The size comes from the file, so it is capped at 16 MiB before memory is set aside for it.
    if (names.sh_size > (1u << 24))
        return false;
    std::string strtab(names.sh_size, '\0');
    in.seekg(static_cast<std::streamoff>(names.sh_offset));
    if (!in.read(strtab.data(), static_cast<std::streamsize>(strtab.size())))
        return false;
    for (const Shdr& s : sections) {
        // A SHT_NOBITS section occupies no bytes in the file. Once the name offset is in range,
        // strcmp stops at the string's own terminator at the latest.
        if (s.sh_name >= strtab.size() || s.sh_type == SHT_NOBITS)
            continue;
        if (std::strcmp(strtab.c_str() + s.sh_name, kVersionSectionName) == 0) {
            offset = s.sh_offset;
            size = s.sh_size;
            return true;
        }
    }
    return false;
}

// The block of a file, or empty.
std::string ReadBlock(const std::string& FileName)
{
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        return {};
    unsigned char ident[EI_NIDENT] = {};
    if (!in.read(reinterpret_cast<char*>(ident), EI_NIDENT) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 ||
        ident[EI_DATA] != ELFDATA2LSB)
        return {};
    // The identification bytes are the start of the ELF header, so the stream goes back to read
    // the header whole.
    in.seekg(0);
    uint64_t offset = 0, size = 0;
    bool found = false;
    if (ident[EI_CLASS] == ELFCLASS64) {
        Elf64_Ehdr eh;
        found = in.read(reinterpret_cast<char*>(&eh), sizeof eh) && FindSection<Elf64_Ehdr, Elf64_Shdr>(in, eh, offset, size);
    } else if (ident[EI_CLASS] == ELFCLASS32) {
        Elf32_Ehdr eh;
        found = in.read(reinterpret_cast<char*>(&eh), sizeof eh) && FindSection<Elf32_Ehdr, Elf32_Shdr>(in, eh, offset, size);
    }
    if (!found || size == 0 || size > (1u << 20))
        return {};
    std::string block(size, '\0');
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(block.data(), static_cast<std::streamsize>(size)))
        return {};
    // The section may be padded, and the compiler adds the literal's terminating NUL.
    const size_t nul = block.find('\0');
    if (nul != std::string::npos)
        block.resize(nul);
    // A block shorter than the magic simply compares unequal, so no length test is needed first.
    if (block.compare(0, kVersionBlockMagic.size(), kVersionBlockMagic) != 0)
        return {};
    return block;
}

}  // namespace

uint32_t GetFileVersionInfoSize(const std::string& FileName)
{
    return static_cast<uint32_t>(ReadBlock(FileName).size());
}

bool GetFileVersionInfo(const std::string& FileName, std::string& Block)
{
    Block = ReadBlock(FileName);
    return !Block.empty();
}

bool VerQueryValue(const std::string& Block, std::string_view SubBlock, std::string& Value)
{
    if (Block.compare(0, kVersionBlockMagic.size(), kVersionBlockMagic) != 0)
        return false;
    for (std::string_view line : TStrings::SplitLines(std::string_view(Block).substr(kVersionBlockMagic.size()))) {
        const size_t eq = line.find('=');
        // The name ends at the first '=', so a value may contain more of them. The first line with
        // a matching name decides the result.
        if (eq == std::string_view::npos || !AnsiSameText(line.substr(0, eq), SubBlock))
            continue;
        const std::string_view text = line.substr(eq + 1);
        if (!AnsiSameText(SubBlock, "\\VarFileInfo\\Translation")) {
            Value = std::string(text);
            return true;
        }
        // "0409 04E4 0407 04E4" -> little-endian 16-bit words.
        Value.clear();
        size_t p = 0;
        while (p < text.size()) {
            while (p < text.size() && text[p] == ' ')
                ++p;
            size_t e = p;
            while (e < text.size() && text[e] != ' ')
                ++e;
            if (e > p) {
                int32_t word;
                if (!TryStrToInt("$" + std::string(text.substr(p, e - p)), word))
                    return false;
                // "0409" parses as 0x0409 and is appended as the bytes 09 04; "0409 04E4"
                // therefore gives 09 04 E4 04.
                Value += static_cast<char>(word & 0xFF);
                Value += static_cast<char>((word >> 8) & 0xFF);
            }
            p = e;
        }
        return true;
    }
    return false;
}
