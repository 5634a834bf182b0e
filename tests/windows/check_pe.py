#!/usr/bin/env python3
"""Every PE file we ship keeps the Windows protections against exploits: the loader may move
it (DYNAMIC_BASE, with its relocations kept, so that ASLR is really applied), anywhere in the
64-bit address space (HIGH_ENTROPY_VA), and its data is never executable (NX_COMPAT).

check_pe.py PACKAGE...   a .zip, a .msi (its files, msiextract), or a single .exe/.dll
"""
import os
import struct
import subprocess
import sys
import tempfile
import zipfile

RELOCS_STRIPPED = 0x0001  # COFF header Characteristics
HIGH_ENTROPY_VA = 0x0020  # optional header DllCharacteristics
DYNAMIC_BASE = 0x0040
NX_COMPAT = 0x0100
GUARD_CF = 0x4000
BASE_RELOCATION_DIRECTORY = 5


def pe_problems(data):
    """What is missing from a PE image's protections; None when it is not a PE image."""
    if len(data) < 0x40 or data[:2] != b"MZ":
        return None
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[offset:offset + 4] != b"PE\0\0":
        return None
    characteristics = struct.unpack_from("<H", data, offset + 22)[0]
    optional = offset + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    if magic != 0x20B:
        return ["not a 64-bit (PE32+) image"]
    dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
    directories = struct.unpack_from("<I", data, optional + 108)[0]
    reloc_size = 0
    if directories > BASE_RELOCATION_DIRECTORY:
        reloc_size = struct.unpack_from("<I", data, optional + 112 + 8 * BASE_RELOCATION_DIRECTORY + 4)[0]
    problems = [name for name, bit in (("DYNAMIC_BASE", DYNAMIC_BASE),
                                       ("HIGH_ENTROPY_VA", HIGH_ENTROPY_VA),
                                       ("NX_COMPAT", NX_COMPAT))
                if not dll_characteristics & bit]
    if characteristics & RELOCS_STRIPPED:
        problems.append("relocations stripped (IMAGE_FILE_RELOCS_STRIPPED)")
    if reloc_size == 0:
        problems.append("no base relocation table")
    return problems


def files_of(package, scratch):
    if package.endswith(".zip"):
        with zipfile.ZipFile(package) as archive:
            archive.extractall(scratch)
    elif package.endswith(".msi"):
        subprocess.run(["msiextract", "-C", scratch, package], check=True, stdout=subprocess.DEVNULL)
    else:
        return [(os.path.basename(package), package)]
    return sorted((os.path.relpath(os.path.join(root, name), scratch), os.path.join(root, name))
                  for root, _, names in os.walk(scratch) for name in names)


def main(packages):
    failed = False
    for package in packages:
        if not os.path.isfile(package):
            print(f"FAIL: {package} is missing")
            failed = True
            continue
        with tempfile.TemporaryDirectory() as scratch:
            checked = 0
            for name, path in files_of(package, scratch):
                with open(path, "rb") as file:
                    problems = pe_problems(file.read())
                if problems is None:
                    if name.lower().endswith((".exe", ".dll")):
                        print(f"FAIL: {package}: {name} is not a PE image")
                        failed = True
                    continue
                checked += 1
                if problems:
                    print(f"FAIL: {package}: {name}: {', '.join(problems)}")
                    failed = True
            if checked == 0:
                print(f"FAIL: {package} holds no PE file")
                failed = True
            else:
                print(f"{package}: {checked} PE files checked")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
