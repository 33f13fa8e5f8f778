#!/usr/bin/python3
"""A loopback SMTP server for the tests: saves every message it is given as
<n>.eml in OUTDIR, or, with "refuse", refuses every recipient for good (550),
with "defer" for now (451). Whatever the mode, a recipient whose name starts
with "unknown" is refused for good and one starting with "later" for now; each
refusal is a line of OUTDIR/refusals.txt. Writes the port it listens on to
PORTFILE once it accepts connections."""
import asyncio
import os
import sys

from aiosmtpd.smtp import SMTP


class Sink:
    def __init__(self, folder, refuse):
        self.folder = folder
        self.refuse = refuse
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        answer = None
        if self.refuse == "refuse":
            answer = "550 5.7.1 Relaying denied"
        elif self.refuse == "defer" or address.startswith("later"):
            answer = "451 4.2.1 Mailbox busy, try again later"
        if address.startswith("unknown"):
            answer = "550 5.1.1 User unknown"
        if answer:
            with open(os.path.join(self.folder, "refusals.txt"), "a") as out:
                out.write("%s %s\n" % (answer[:3], address))
            return answer
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.folder, "%d.eml" % self.count)
        with open(path + ".part", "wb") as out:
            out.write(envelope.original_content)
        with open(os.path.join(self.folder, "%d.rcpt" % self.count), "w") as out:
            out.write("\n".join(envelope.rcpt_tos))
        os.rename(path + ".part", path)
        return "250 Message accepted"


def main():
    port_file, mode, folder = sys.argv[1], sys.argv[2], sys.argv[3]
    handler = Sink(folder, mode)
    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(lambda: SMTP(handler), "127.0.0.1", 0))
    with open(port_file + ".part", "w") as out:
        out.write(str(server.sockets[0].getsockname()[1]))
    os.rename(port_file + ".part", port_file)
    loop.run_forever()


if __name__ == "__main__":
    main()
