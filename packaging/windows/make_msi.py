#!/usr/bin/env python3
"""Makes the Windows Installer package of a staged program folder with Debian's wixl.

make_msi.py FOLDER OUT.msi VERSION PUBLISHER URL ICON

For all users, under Program Files, a Start-menu shortcut and an entry in Apps & features;
msiexec installs and removes it (silently with /qn), and a later version replaces an earlier
one in place (MajorUpgrade under the one UpgradeCode below, which never changes).

The same folder and version give the same bytes: the package's codes are derived from them
(UUID version 5), not drawn at random, its file times are SOURCE_DATE_EPOCH's, and wixl and
msibuild see that time as the clock (faketime), which is all they write into the package.
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import time
import uuid
from xml.sax.saxutils import quoteattr

# Never change: Windows Installer knows earlier installs of the program by it.
UPGRADE_CODE = "3C6B4F0E-5A1D-4E0B-9B8E-2F1D7C5A9E41"
NAMESPACE = uuid.UUID(UPGRADE_CODE)


def guid(*parts):
    return str(uuid.uuid5(NAMESPACE, "\0".join(parts))).upper()


def ident(prefix, path):
    # Identifiers: letters, digits, dots and underscores, at most 72 characters.
    return prefix + hashlib.sha256(path.encode()).hexdigest()[:32]


def msi_version(version):
    parts = version.split(".")
    return ".".join((parts + ["0", "0"])[:3])


def directory_xml(folder, rel, indent):
    lines = []
    entries = sorted(os.listdir(os.path.join(folder, rel) if rel else folder))
    for name in entries:
        path = os.path.join(rel, name) if rel else name
        full = os.path.join(folder, path)
        if os.path.isdir(full):
            continue
        shortcut = ""
        if path == "sveltara.exe":
            # In the program's own component: removed with it, and no registry value needed
            # as the key of a component of its own.
            shortcut = (f'\n{indent}    <Shortcut Id="StartMenuShortcut" Directory="ProgramMenuFolder"'
                        f' Name="Sveltara" Description="Sveltara" Target="[INSTALLDIR]sveltara.exe"'
                        f' WorkingDirectory="INSTALLDIR" Icon="SveltaraIcon" IconIndex="0"/>')
        lines.append(
            f'{indent}<Component Id="{ident("c", path)}" Guid="{guid("component", path)}" Win64="yes">\n'
            f'{indent}  <File Id="{ident("f", path)}" Name={quoteattr(name)} Source={quoteattr(path)}'
            f' KeyPath="yes"/>{shortcut}\n'
            f'{indent}</Component>')
    for name in entries:
        path = os.path.join(rel, name) if rel else name
        if os.path.isdir(os.path.join(folder, path)):
            lines.append(f'{indent}<Directory Id="{ident("d", path)}" Name={quoteattr(name)}>')
            lines.extend(directory_xml(folder, path, indent + "  "))
            lines.append(f"{indent}</Directory>")
    return lines


def components(folder):
    ids = []
    for root, _, names in os.walk(folder):
        for name in names:
            ids.append(ident("c", os.path.relpath(os.path.join(root, name), folder)))
    return sorted(ids)


def content_hash(folder):
    digest = hashlib.sha256()
    for root, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(root, name)
            digest.update(os.path.relpath(path, folder).encode() + b"\0")
            with open(path, "rb") as file:
                digest.update(hashlib.sha256(file.read()).digest())
    return digest.hexdigest()


def main(folder, out, version, publisher, url, icon):
    folder = os.path.abspath(folder)
    icon = os.path.abspath(icon)
    version = msi_version(version)
    # The cabinet keeps DOS times, which start in 1980.
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH") or 0), 315532800)
    # A package code names one package: a different package never shares it.
    package_code = guid("package", version, content_hash(folder))
    product_code = guid("product", version)
    body = "\n".join(directory_xml(folder, "", "          "))
    refs = "\n".join(f'      <ComponentRef Id="{c}"/>' for c in components(folder))
    wxs = f"""<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="{product_code}" Name="Sveltara" Language="1033" Version="{version}"
           Manufacturer={quoteattr(publisher)} UpgradeCode="{UPGRADE_CODE}">
    <Package Id="{package_code}" InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
             Description="Sveltara {version}" Manufacturer={quoteattr(publisher)}/>
    <MajorUpgrade DowngradeErrorMessage="A later version of Sveltara is already installed."/>
    <Media Id="1" Cabinet="sveltara.cab" EmbedCab="yes"/>
    <Icon Id="SveltaraIcon" SourceFile={quoteattr(os.path.relpath(icon, folder))}/>
    <Property Id="ARPPRODUCTICON" Value="SveltaraIcon"/>
    <Property Id="ARPURLINFOABOUT" Value={quoteattr(url)}/>
    <Property Id="ARPNOMODIFY" Value="1"/>
    <Property Id="ARPNOREPAIR" Value="1"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="Sveltara">
{body}
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder"/>
    </Directory>
    <Feature Id="Sveltara" Title="Sveltara" Level="1">
{refs}
    </Feature>
  </Product>
</Wix>
"""
    # Frozen at that moment (UTC below), not started from it: a run that crosses a second
    # would otherwise differ.
    clock = ["faketime", "-f", time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(epoch))]
    env = dict(os.environ, TZ="UTC")
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "sveltara.wxs")
        with open(source, "w", encoding="utf-8") as file:
            file.write(wxs)
        # The cabinet records each file's time.
        for root, dirs, names in os.walk(folder):
            for name in names + dirs:
                os.utime(os.path.join(root, name), (epoch, epoch))
        if os.path.exists(out):
            os.remove(out)
        # wixl finds files only by paths relative to where it runs.
        subprocess.run(clock + ["wixl", "--arch", "x64", "-o", os.path.abspath(out), source],
                       check=True, env=env, cwd=folder)
        # wixl draws the summary's revision number (the package code) at random.
        subprocess.run(clock + ["msibuild", os.path.abspath(out), "-s", "Sveltara", publisher, "x64;1033",
                                "{" + package_code + "}"], check=True, env=env)


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
