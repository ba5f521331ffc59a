"""The package's exceptions."""
from typing import Optional, Sequence


class MorvaError(Exception):
    """Every error of the package."""


class MorvaNotFound(MorvaError):
    """morva-find is not where the package looked.

    ``searched`` lists the places, in the order looked at.
    """

    def __init__(self, searched: Sequence[str]) -> None:
        self.searched = list(searched)
        super().__init__("morva-find was not found; looked at: " + ", ".join(self.searched))


class SearchError(MorvaError):
    """morva-find failed: ``status`` is its exit status, ``message`` its last line."""

    def __init__(self, status: int, message: str) -> None:
        self.status = status
        self.message = message
        super().__init__(f"morva-find ended with status {status}: {message}")


class BaselineError(MorvaError):
    """The baseline file could not be read: ``file`` names it, ``message`` says where and why
    ("line 3: serial number A1 is there twice")."""

    def __init__(self, file: str, message: str) -> None:
        self.file = file
        self.message = message
        super().__init__(f"{file}: {message}")


class SchemaVersionError(MorvaError):
    """morva-find writes another version of its JSON than this package reads."""

    def __init__(self, found: Optional[int], known: int) -> None:
        self.found = found
        self.known = known
        super().__init__(
            f"morva-find writes JSON schema version {found}, this package reads version {known}: "
            "use the package that comes with that morva-find"
        )
