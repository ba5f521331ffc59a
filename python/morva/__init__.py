"""Find morva devices from Python, with morva-find and its published JSON (schema 1).

The package runs ``morva-find`` (found on PATH, where the packages install it, or where
``MORVA_FIND`` or the ``program`` argument says) and reads its JSON; nothing is parsed
from the text report. Three calls:

    >>> import morva
    >>> for device in morva.find(wait=1.0):                    # doctest: +SKIP
    ...     print(device.serial_number, device.ipv4_address)

    >>> for device in morva.compare("plant.json"):             # doctest: +SKIP
    ...     print(device.serial_number, device.baseline)

    >>> for event in morva.watch(30):                          # doctest: +SKIP
    ...     print(event.kind, event.device and event.device.serial_number)

``find_async`` and ``watch_async`` are the same for asyncio. Errors are MorvaNotFound,
SearchError, BaselineError and SchemaVersionError, all MorvaError.
"""
from ._errors import BaselineError, MorvaError, MorvaNotFound, SchemaVersionError, SearchError
from ._program import find_program
from ._run import SCHEMA_VERSION, compare, find, find_async, watch, watch_async
from ._types import Device, Event, SearchResult

__all__ = [
    "BaselineError", "Device", "Event", "MorvaError", "MorvaNotFound", "SCHEMA_VERSION",
    "SchemaVersionError", "SearchError", "SearchResult", "compare", "find", "find_async",
    "find_program", "watch", "watch_async",
]
__version__ = "2.0.48"
