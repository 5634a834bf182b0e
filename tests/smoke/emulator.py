"""The command line that starts a program of this build: the program itself, or in a cross
build the emulator in front of it (CTest hands its command line over in SVELTARA_EMULATOR)."""
import os
import shlex


def command(program, *args):
    return shlex.split(os.environ.get("SVELTARA_EMULATOR", "")) + [program, *args]
