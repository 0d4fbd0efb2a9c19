// Data embedded in the program at build time, found by name or number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TResourceEntry {
    const char* Name;  // "PAL256", or "#10" for the numeric identifier 10
    const uint8_t* Data;
    size_t Size;
};

struct TResourceTable {
    const TResourceEntry* Entries;
    size_t Count;
};

// Each program registers its own table once at start-up; later tables are searched first.
void RegisterResources(const TResourceTable& table);
void UnregisterResources(const TResourceTable& table);

// Raise EResNotFound when absent.
const TResourceEntry& FindResource(const std::string& name);
const TResourceEntry& FindResource(int id);
bool HasResource(const std::string& name);
