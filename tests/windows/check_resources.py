#!/usr/bin/python3
"""The Windows resources of sveltara.exe, read back with wrestool (Debian icoutils): the icon
at every size, the version information, and the manifest.

Usage: check_resources.py EXE VERSION AUTHOR DESCRIPTION
"""
import re
import struct
import subprocess
import sys
import tempfile

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def resource(exe, kind, raw=True):
    command = ["wrestool", "-x", f"--type={kind}", exe]
    if raw:
        command.insert(1, "--raw")
    return subprocess.run(command, check=True, capture_output=True).stdout


def version_strings(data):
    """The StringFileInfo values of a VS_VERSION_INFO block, by name."""
    text = data.decode("utf-16-le", errors="replace")
    values = {}
    for name in ("CompanyName", "FileDescription", "FileVersion", "LegalCopyright",
                 "OriginalFilename", "ProductName", "ProductVersion"):
        match = re.search(name + "\0+([^\0]*)\0", text)
        values[name] = match.group(1) if match else None
    return values


def main():
    exe, version, author, description = sys.argv[1:5]
    four_part = version + ".0" * (3 - version.count("."))

    with tempfile.NamedTemporaryFile(suffix=".ico") as ico:
        ico.write(resource(exe, 14, raw=False))
        ico.flush()
        listing = subprocess.run(["icotool", "-l", ico.name], check=True,
                                 capture_output=True, text=True).stdout
    sizes = [int(w) for w in re.findall(r"--width=(\d+)", listing)]
    check(sizes == [16, 24, 32, 48, 256], f"icon sizes {sizes}")

    data = resource(exe, 16)
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    check(at >= 0, "no VS_FIXEDFILEINFO")
    if at >= 0:
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", data, at + 8)
        numbers = [int(n) for n in four_part.split(".")]
        expected = (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3])
        check((file_ms, file_ls) == expected, "binary file version")
        check((product_ms, product_ls) == expected, "binary product version")
    values = version_strings(data)
    expected_values = {
        "ProductName": "Sveltara",
        "FileDescription": description,
        "CompanyName": author,
        "FileVersion": four_part,
        "ProductVersion": four_part,
        "OriginalFilename": "sveltara.exe",
    }
    for name, value in expected_values.items():
        check(values[name] == value, f"{name} is {values[name]!r}, expected {value!r}")
    check(values["LegalCopyright"] is not None and author in values["LegalCopyright"]
          and re.search(r"Copyright \(c\) \d{4} ", values["LegalCopyright"]),
          f"LegalCopyright {values['LegalCopyright']!r}")

    manifest = resource(exe, 24).decode("utf-8")
    for needle in ('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"',
                   ">true/pm</dpiAware>", ">PerMonitorV2, PerMonitor</dpiAwareness>",
                   'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'):
        check(needle in manifest, f"manifest lacks {needle}")
    # The report is written in the ANSI code page: a UTF-8 process code page would change it.
    check("activeCodePage" not in manifest, "manifest sets an active code page")

    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print(f"icon {sizes}, version {four_part}, {values}, manifest checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
