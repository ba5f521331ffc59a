"""Running morva-find and reading its JSON."""
import asyncio
import datetime
import ipaddress
import json
import re
import signal
import subprocess
import sys
from typing import Any, AsyncIterator, Dict, Iterator, List, Optional, Sequence, Union

from ._errors import BaselineError, SchemaVersionError, SearchError
from ._program import find_program
from ._types import Device, Event, SearchResult, device_of

SCHEMA_VERSION = 1
_HOST_NAME = re.compile(r"^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$")

Targets = Union[str, ipaddress.IPv4Address, ipaddress.IPv4Network, Sequence[Any], None]


def _target_text(target: Any) -> str:
    if isinstance(target, (ipaddress.IPv4Address, ipaddress.IPv4Network)):
        return str(target)
    if not isinstance(target, str):
        raise ValueError(f"targets: {target!r} is no address, network, range or host name")
    for part in target.split("-") if "-" in target and not _HOST_NAME.match(target) else [target]:
        try:
            ipaddress.IPv4Network(part, strict=False)
        except ValueError:
            # Digits and dots alone are an address or nothing, never a host name.
            if re.fullmatch(r"[0-9./]+", part) or not _HOST_NAME.match(part):
                raise ValueError(f"targets: {target!r} is no address, network, range or host name") from None
    return target


def _arguments(targets: Targets, interface: Optional[str], wait: Optional[float],
               baseline: Optional[str], site: Optional[str]) -> List[str]:
    arguments: List[str] = []
    if targets is not None:
        listed = [targets] if isinstance(targets, (str, ipaddress.IPv4Address, ipaddress.IPv4Network)) else list(targets)
        for target in listed:
            arguments += ["--target", _target_text(target)]
    if interface is not None:
        if not interface:
            raise ValueError("interface: give an interface name")
        arguments += ["--interface", interface]
    if wait is not None:
        if not 0.05 <= float(wait) <= 60:
            raise ValueError(f"wait: {wait!r} is not 0.05 to 60 seconds")
        arguments += ["--wait", f"{float(wait):.3f}"]
    if baseline is not None:
        arguments += ["--baseline", str(baseline)]
    if site is not None:
        arguments += ["--site", site]
    return arguments


def _check_version(obj: Dict[str, Any]) -> None:
    if obj.get("schema_version") != SCHEMA_VERSION:
        raise SchemaVersionError(obj.get("schema_version"), SCHEMA_VERSION)


def _failure(status: int, stderr: str, baseline: Optional[str]) -> Exception:
    lines = [line for line in stderr.splitlines() if line.strip()]
    message = lines[-1] if lines else f"status {status}"
    prefix = f"morva-find: --baseline '{baseline}': "
    if baseline is not None and message.startswith(prefix):
        return BaselineError(str(baseline), message[len(prefix):])
    return SearchError(status, message[len("morva-find: "):] if message.startswith("morva-find: ") else message)


def _result(stdout: str, status: int, stderr: str, baseline: Optional[str]) -> SearchResult:
    if status not in (0, 1) or not stdout.strip():
        raise _failure(status, stderr, baseline)
    obj = json.loads(stdout)
    _check_version(obj)
    warnings = tuple(m["text"] for m in obj["messages"] if m["kind"] == "warning")
    errors = tuple(m["text"] for m in obj["messages"] if m["kind"] == "error")
    # The warnings about one device name it in their members: each device gets its own.
    about: Dict[Any, List[str]] = {}
    for m in obj["messages"]:
        if m["kind"] == "warning" and "ipv4_address" in m:
            about.setdefault((m["serial_number"], m["ipv4_address"]), []).append(m["text"])
    devices = tuple(device_of(d, tuple(about.get((d["serial_number"], d["ipv4_address"]), ())))
                    for d in obj["devices"])
    missing = tuple(device_of(d) for d in obj.get("missing", []))
    return SearchResult(devices, missing, obj["not_listed"], warnings, errors)


def find(targets: Targets = None, interface: Optional[str] = None, wait: Optional[float] = None,
         baseline: Optional[str] = None, site: Optional[str] = None,
         program: Optional[str] = None) -> SearchResult:
    """One search; its devices, sorted by serial number.

    >>> result = find(targets="10.77.1.0/24", wait=0.5)   # doctest: +SKIP
    >>> [device.serial_number for device in result]        # doctest: +SKIP
    ['A100', 'B200']
    """
    command = find_program(program) + ["--json"] + _arguments(targets, interface, wait, baseline, site)
    done = subprocess.run(command, capture_output=True, text=True, encoding="utf-8", check=False)
    return _result(done.stdout, done.returncode, done.stderr, baseline)


def compare(baseline: str, **options: Any) -> SearchResult:
    """One search against a saved list: each device's ``baseline`` status, and the list's
    devices that did not answer in ``missing``.

    >>> changed = [d for d in compare("plant.json") if d.baseline != "same"]  # doctest: +SKIP
    """
    return find(baseline=baseline, **options)


async def find_async(targets: Targets = None, interface: Optional[str] = None,
                     wait: Optional[float] = None, baseline: Optional[str] = None,
                     site: Optional[str] = None, program: Optional[str] = None) -> SearchResult:
    """find() for asyncio: ``await morva.find_async(wait=1)``."""
    command = find_program(program) + ["--json"] + _arguments(targets, interface, wait, baseline, site)
    process = await asyncio.create_subprocess_exec(*command, stdout=asyncio.subprocess.PIPE,
                                                   stderr=asyncio.subprocess.PIPE)
    stdout, stderr = await process.communicate()
    return _result(stdout.decode("utf-8"), process.returncode or 0, stderr.decode("utf-8", "replace"), baseline)


def _event(line: str) -> Event:
    obj = json.loads(line)
    _check_version(obj)
    time = datetime.datetime.strptime(obj["time"], "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc)
    kind = obj["event"]
    if kind in ("warning", "cleared", "error"):
        device = device_of(obj) if "serial_number" in obj else None
        return Event(kind, time, device, obj.get("text", ""))
    return Event(kind, time, device_of(obj), "", dict(obj.get("previous", {})))


def _watch_command(seconds: float, targets: Targets, interface: Optional[str],
                   baseline: Optional[str], site: Optional[str], program: Optional[str]) -> List[str]:
    if not 1 <= int(seconds) <= 3600:
        raise ValueError(f"seconds: {seconds!r} is not 1 to 3600")
    return (find_program(program) + ["--watch", str(int(seconds)), "--json"]
            + _arguments(targets, interface, None, baseline, site))


def _stop(process: "subprocess.Popen[str]") -> None:
    if process.poll() is None:
        if sys.platform == "win32":
            process.terminate()
        else:
            process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def watch(seconds: float, targets: Targets = None, interface: Optional[str] = None,
          baseline: Optional[str] = None, site: Optional[str] = None,
          program: Optional[str] = None) -> Iterator[Event]:
    """A watch: its events as they come, a round every ``seconds``. Leaving the loop (break,
    an exception, the iterator collected) ends the watch's process.

    >>> for event in watch(30):                      # doctest: +SKIP
    ...     if event.kind == "appeared": print(event.device.serial_number)
    """
    command = _watch_command(seconds, targets, interface, baseline, site, program)
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               encoding="utf-8", bufsize=1)
    try:
        assert process.stdout is not None
        for line in process.stdout:
            if line.strip():
                yield _event(line)
        status = process.wait()
        stderr = process.stderr.read() if process.stderr is not None else ""
        raise _failure(status, stderr, baseline)
    finally:
        _stop(process)


async def watch_async(seconds: float, targets: Targets = None, interface: Optional[str] = None,
                      baseline: Optional[str] = None, site: Optional[str] = None,
                      program: Optional[str] = None) -> AsyncIterator[Event]:
    """watch() for asyncio: ``async for event in morva.watch_async(30): ...``."""
    command = _watch_command(seconds, targets, interface, baseline, site, program)
    process = await asyncio.create_subprocess_exec(*command, stdout=asyncio.subprocess.PIPE,
                                                   stderr=asyncio.subprocess.PIPE)
    try:
        assert process.stdout is not None
        async for raw in process.stdout:
            line = raw.decode("utf-8")
            if line.strip():
                yield _event(line)
        status = await process.wait()
        stderr = (await process.stderr.read()).decode("utf-8", "replace") if process.stderr else ""
        raise _failure(status, stderr, baseline)
    finally:
        if process.returncode is None:
            process.terminate()
            await process.wait()
