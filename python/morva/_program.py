"""Where morva-find is: an argument, MORVA_FIND, PATH, then where the packages put it."""
import os
import shutil
import sys
from typing import List, Optional

from ._errors import MorvaNotFound

# Where the Debian package and the Windows installer put it.
_INSTALLED = (
    [os.path.join(os.environ.get("ProgramFiles", r"C:\Program Files"), "morva-finder", "morva-find.exe")]
    if sys.platform == "win32"
    else ["/usr/bin/morva-find", "/usr/local/bin/morva-find"]
)


def find_program(program: Optional[str] = None) -> List[str]:
    """The command that runs morva-find, as a list (MORVA_FIND may name a wrapper with its
    arguments, such as ``wine morva-find.exe``). Raises MorvaNotFound with where it looked."""
    searched: List[str] = []
    for given in (program, os.environ.get("MORVA_FIND")):
        if given:
            command = given.split() if (" " in given and not os.path.exists(given)) else [given]
            if shutil.which(command[0]) or os.path.isfile(command[0]):
                return command
            searched.append(given)
    on_path = shutil.which("morva-find")
    if on_path:
        return [on_path]
    searched.append("PATH")
    for place in _INSTALLED:
        if os.path.isfile(place) and os.access(place, os.X_OK):
            return [place]
        searched.append(place)
    raise MorvaNotFound(searched)
